"""Reads an exported drawing with two independent DXF readers and prints what they found,
one fact per line, for the export tests to compare with the survey they exported.

    /usr/bin/python3 read_dxf.py DRAWING.dxf

ezdxf (Debian python3-ezdxf) lines:
    version AC1018
    handseed <hex>             the header's handle seed
    maxhandle <hex>            the largest handle the file itself gives (groups 5 and 105)
    audit <errors> <fixes>     what ezdxf's audit found and had to repair
    units <insunits> <raster units>      $INSUNITS and the raster variables' units
    extents x y z x y z        $EXTMIN and $EXTMAX
    layer <name> <colour>
    count <type> <layer> <n>   model-space entities by type and layer
    vertices <layer> <n>       polyline vertices by layer
    face <i> x y z x y z x y z x y z     the first three faces, all four corners
    pline <i> <layer> <n> x y z          the first three polylines: vertex count, first vertex
    image x y z ux uy uz vx vy vz w h    insertion point, U and V vectors, size in pixels
    imagebox x y x y           the image's clip boundary in drawing coordinates, ezdxf's own
                               reckoning: its smallest and its largest corner
    imagedef <file name> <w> <h> <pixel width> <pixel height>
    outline <layer> <closed> <n> x y     every lightweight polyline but the 2D contours: closed flag,
                                         vertex count, first vertex
    contour2d <layer> <closed> <n> <elevation> x y    every 2D contour (layers ending in _2D)
    text <layer> x y z <rotation> <height> <halign> <valign> <text>    every text: its alignment point
GDAL (python3-gdal, the OGR DXF driver) lines:
    ogr <layer> <geometry type> <n>
    ogrface x y z                        the first feature on layer Triangoli-3d
Exit status 3 when a reader is missing.
"""
import sys
from collections import Counter

try:
    import ezdxf
    from osgeo import ogr
except ImportError as err:
    print("reader missing: %s (install python3-ezdxf and python3-gdal)" % err, file=sys.stderr)
    sys.exit(3)

path = sys.argv[1]
# Handles as the file holds them: readers add objects of their own after loading.
with open(path, "rb") as f:
    lines = f.read().split(b"\r\n")
handles = [int(lines[i + 1], 16) for i in range(0, len(lines) - 1, 2)
           if lines[i].strip() in (b"5", b"105") and lines[i - 1] != b"$HANDSEED"]
doc = ezdxf.readfile(path)
print("version", doc.dxfversion)
print("handseed", doc.header["$HANDSEED"])
print("maxhandle", "%X" % max(handles))
auditor = doc.audit()
for e in auditor.errors:
    print("auditerror", e.code, e.message)
for e in auditor.fixes:
    print("auditfix", e.code, e.message)
print("audit", len(auditor.errors), len(auditor.fixes))
raster_units = [e.dxf.units for e in doc.objects if e.dxftype() == "RASTERVARIABLES"]
print("units", doc.header["$INSUNITS"], *raster_units)
print("extents", *doc.header["$EXTMIN"], *doc.header["$EXTMAX"])
for layer in doc.layers:
    print("layer", layer.dxf.name.replace(" ", "_"), layer.dxf.color)

msp = doc.modelspace()
counts = Counter()
vertices = Counter()
faces = []
plines = []
for e in msp:
    counts[(e.dxftype(), e.dxf.layer)] += 1
    if e.dxftype() == "3DFACE" and len(faces) < 3:
        faces.append([c for v in (e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.vtx3) for c in v])
    elif e.dxftype() == "POLYLINE":
        vs = list(e.vertices)
        vertices[e.dxf.layer] += len(vs)
        if len(plines) < 3:
            first = list(vs[0].dxf.location) if vs else [0.0, 0.0, 0.0]
            plines.append((e.dxf.layer, len(vs), first))
    elif e.dxftype() == "IMAGE":
        d = e.dxf
        print("image", *d.insert, *d.u_pixel, *d.v_pixel, d.image_size[0], d.image_size[1])
        box = e.boundary_path_wcs()
        print("imagebox", "%.7f" % min(p.x for p in box), "%.7f" % min(p.y for p in box),
              "%.7f" % max(p.x for p in box), "%.7f" % max(p.y for p in box))
        imagedef = e.image_def
        if imagedef is not None:
            print("imagedef", imagedef.dxf.filename, imagedef.dxf.image_size[0], imagedef.dxf.image_size[1],
                  imagedef.dxf.pixel_size[0], imagedef.dxf.pixel_size[1])
    elif e.dxftype() == "LWPOLYLINE":
        pts = e.get_points("xy")
        first = pts[0] if pts else (0.0, 0.0)
        if e.dxf.layer.endswith("_2D"):
            print("contour2d", e.dxf.layer, int(e.closed), len(pts), "%.7f" % e.dxf.elevation,
                  "%.7f" % first[0], "%.7f" % first[1])
        else:
            print("outline", e.dxf.layer, int(e.closed), len(pts), "%.7f" % first[0], "%.7f" % first[1])
    elif e.dxftype() == "TEXT":
        d = e.dxf
        print("text", d.layer, "%.7f" % d.align_point[0], "%.7f" % d.align_point[1], "%.7f" % d.align_point[2],
              "%.7f" % d.rotation, "%.7f" % d.height, d.halign, d.valign, d.text)
for (kind, layer), n in sorted(counts.items()):
    print("count", kind, layer, n)
for layer, n in sorted(vertices.items()):
    print("vertices", layer, n)
for i, f in enumerate(faces):
    print("face", i, *("%.7f" % c for c in f))
for i, (layer, n, first) in enumerate(plines):
    print("pline", i, layer, n, *("%.11f" % c for c in first))

ds = ogr.Open(path)
if ds is None:
    print("ogr none")
    sys.exit(0)
ogr_counts = Counter()
first_face = None
lyr = ds.GetLayer(0)
for feat in lyr:
    geom = feat.GetGeometryRef()
    name = ogr.GeometryTypeToName(geom.GetGeometryType()).replace(" ", "_") if geom else "none"
    layer = feat.GetField("Layer")
    ogr_counts[(layer, name)] += 1
    if layer == "Triangoli-3d" and first_face is None and geom is not None:
        ring = geom.GetGeometryRef(0) if geom.GetGeometryCount() > 0 else geom
        first_face = ring.GetPoint(0)
for (layer, name), n in sorted(ogr_counts.items()):
    print("ogr", layer, name, n)
if first_face is not None:
    print("ogrface", *("%.7f" % c for c in first_face))
