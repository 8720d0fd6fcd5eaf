"""Prints what GDAL reads from image files: one line per path with the raster width and
height and the six geotransform coefficients, or "none" when GDAL cannot open the file.

    /usr/bin/python3 gdal_geotransform.py IMAGE...

Exit status 3 when GDAL's Python bindings (Debian package python3-gdal) are missing.
"""
import os
import sys

try:
    from osgeo import gdal
except ImportError:
    print("GDAL Python bindings missing: install python3-gdal (scripts/setup.sh does)", file=sys.stderr)
    sys.exit(3)

# Read the georeference from the files themselves, never from an auxiliary cache file.
gdal.SetConfigOption("GDAL_PAM_ENABLED", "NO")
gdal.UseExceptions()

for path in sys.argv[1:]:
    try:
        ds = gdal.Open(path)
    except RuntimeError:
        ds = None
    if ds is None:
        print(os.path.basename(path), "none")
        continue
    gt = ds.GetGeoTransform(can_return_null=True)
    values = " ".join(repr(v) for v in gt) if gt is not None else "nogeotransform"
    print(os.path.basename(path), ds.RasterXSize, ds.RasterYSize, values)
