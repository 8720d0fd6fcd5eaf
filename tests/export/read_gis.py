"""Reads GIS files with GDAL's Python bindings and prints what the export tests check, one
fact a line:

    /usr/bin/python3 read_gis.py vector FILE...
        layer <name> <features> <geometry type(s)> <EPSG code|none> <zmin> <zmax> <elevation mismatches> <fields,...>
    /usr/bin/python3 read_gis.py raster FILE
        raster <cols> <rows> <EPSG code|none> <west> <north> <cell> <nodata> <min> <max> <nodata cells> <unit> <datum|none>
    /usr/bin/python3 read_gis.py classes FILE
        classes <EPSG code|none> <cell> <nodata> <nodata cells> <data type>
        class <value> <cells> <red> <green> <blue> <category name>   (one per colour table entry but nodata)
    /usr/bin/python3 read_gis.py prj FILE
        prj <EPSG code|none> <linear unit name>

"elevation mismatches" counts the features whose "elevation" field differs from the height of
their first vertex by more than a millimetre (0 when the layer has no such field).
"""
import sys

from osgeo import gdal, ogr, osr

gdal.UseExceptions()


def epsg_of(srs):
    if srs is None:
        return "none"
    code = srs.GetAuthorityCode(None)
    if code:
        return code
    # A .prj names no authority: the database's one certain match.
    matches = [m for m in srs.FindMatches() if m[1] == 100]
    return matches[0][0].GetAuthorityCode(None) if len(matches) == 1 else "none"


def vector(paths):
    for path in paths:
        ds = ogr.Open(path)
        for layer in ds:
            defn = layer.GetLayerDefn()
            fields = [defn.GetFieldDefn(i).GetName() for i in range(defn.GetFieldCount())]
            zmin, zmax, mismatches = float("inf"), float("-inf"), 0
            types = set()
            for feature in layer:
                geom = feature.GetGeometryRef()
                types.add(geom.GetGeometryName() + (" Z" if geom.Is3D() else ""))
                env = geom.GetEnvelope3D()
                zmin, zmax = min(zmin, env[4]), max(zmax, env[5])
                if "elevation" in fields:
                    first = geom if geom.GetGeometryCount() == 0 else geom.GetGeometryRef(0)
                    if abs(first.GetZ(0) - feature.GetField("elevation")) > 1e-3:
                        mismatches += 1
            # The declared type, or what the features hold where the format declares none (KML).
            declared = layer.GetGeomType()
            kind = ogr.GeometryTypeToName(declared) if declared != ogr.wkbUnknown else "|".join(sorted(types))
            print("layer", layer.GetName(), layer.GetFeatureCount(), kind.replace(" ", "_"),
                  epsg_of(layer.GetSpatialRef()), repr(zmin), repr(zmax), mismatches, ",".join(fields))


def raster(path):
    ds = gdal.Open(path)
    band = ds.GetRasterBand(1)
    west, cell, _, north, _, _ = ds.GetGeoTransform()
    data = band.ReadAsArray()
    nodata = band.GetNoDataValue()
    valid = data[data != nodata]
    print("raster", ds.RasterXSize, ds.RasterYSize, epsg_of(ds.GetSpatialRef()), repr(west), repr(north), repr(cell),
          repr(nodata), repr(float(valid.min())), repr(float(valid.max())), int((data == nodata).sum()),
          band.GetUnitType().replace(" ", "_") or "none", (ds.GetMetadataItem("VERTICAL_DATUM") or "none").replace(" ", "_"))


def prj(path):
    srs = osr.SpatialReference()
    with open(path, encoding="ascii") as f:
        srs.ImportFromESRI([f.read()])
    print("prj", epsg_of(srs), srs.GetLinearUnitsName().replace(" ", "_"))


def classes(path):
    ds = gdal.Open(path)
    band = ds.GetRasterBand(1)
    west, cell, _, north, _, _ = ds.GetGeoTransform()
    data = band.ReadAsArray()
    nodata = int(band.GetNoDataValue())
    print("classes", epsg_of(ds.GetSpatialRef()), repr(cell), nodata, int((data == nodata).sum()),
          gdal.GetDataTypeName(band.DataType))
    table = band.GetColorTable()
    names = band.GetCategoryNames() or []
    for value in range(table.GetCount() if table else 0):
        if value == nodata:
            continue
        r, g, b, _ = table.GetColorEntry(value)
        if value >= len(names) and (r, g, b) == (0, 0, 0):
            continue
        print("class", value, int((data == value).sum()), r, g, b, names[value] if value < len(names) else "")


if sys.argv[1] == "vector":
    vector(sys.argv[2:])
elif sys.argv[1] == "raster":
    raster(sys.argv[2])
elif sys.argv[1] == "classes":
    classes(sys.argv[2])
else:
    prj(sys.argv[2])
