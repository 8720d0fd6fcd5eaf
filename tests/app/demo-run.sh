#!/usr/bin/env bash
# The headless demonstration survey, end to end: the program drives its own window through a
# whole survey against the local service; every step must succeed and every file it promises
# must be there and readable by an independent reader.
#   demo-run.sh PROGRAM LOCALSERVICE SCRATCH
set -euo pipefail
program="$1"
service="$2"
scratch="$3"
rm -rf "$scratch"
mkdir -p "$scratch"

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/local-service.sh"
trap 'kill "${LOCAL_SERVICE_PID:-}" 2>/dev/null || true' EXIT
start_local_service "$service" "$scratch/service-address"
url="$LOCAL_SERVICE_URL"

"$program" --services "$url" --demo "$scratch/demo" | tee "$scratch/demo.log"
grep -q '^Every step succeeded\.$' "$scratch/demo.log"

for f in demo-survey.dxf demo-survey.ply demo-survey-geo.csv demo-survey.png demo-survey.PGW \
         demo-survey.obj demo-survey.cvf screenshot-map-zone.png screenshot-survey-view.png \
         demo-survey.dxf.origin.json demo-survey.ply.origin.json demo-survey.obj.origin.json \
         demo-profile.csv demo-profile-sheet.dxf demo-profile-3d.dxf demo-sheet-a4.pdf demo-sheet-a3.pdf \
         screenshot-survey-cutfill.png screenshot-survey-slope.png screenshot-profile-chart.png \
         screenshot-survey-profile.png; do
  [ -s "$scratch/demo/$f" ] || { echo "missing or empty: $f"; exit 1; }
done
# The drawing and the georeferenced picture as other programs read them.
/usr/bin/python3 - "$scratch/demo" <<'PY'
import json
import sys
import ezdxf
from ezdxf import recover
from osgeo import gdal
folder = sys.argv[1]
doc, auditor = recover.readfile(folder + "/demo-survey.dxf")
assert not auditor.has_errors, auditor.errors
faces = len(doc.modelspace().query("3DFACE"))
assert faces > 0, "no faces in the drawing"
image = gdal.Open(folder + "/demo-survey.png")
gt = image.GetGeoTransform()
assert image.RasterXSize > 0 and abs(gt[1]) > 0.1 and 4.8e6 < gt[3] < 5.0e6, gt
# One origin for the drawing, the mesh and the scene; the drawing keeps elevations.
origin = {}
for kind in ("dxf", "ply", "obj"):
    with open(folder + "/demo-survey." + kind + ".origin.json", encoding="utf-8") as f:
        origin[kind] = json.load(f)["origin"]
for kind in ("ply", "obj"):
    assert (origin[kind]["easting"], origin[kind]["northing"]) == \
        (origin["dxf"]["easting"], origin["dxf"]["northing"]), origin
assert origin["dxf"]["elevation"] == 0.0, origin
# The image was warped north-up into UTM: its world file has no rotation terms.
assert gt[2] == 0 and gt[4] == 0, gt
# The picture in the drawing lies where GDAL puts the PNG with its world file: the insertion
# point is the outer corner of the lower-left pixel, U one pixel column, V one pixel row upwards.
img = doc.modelspace().query("IMAGE")[0]
rows = image.RasterYSize
east = img.dxf.insert.x + origin["dxf"]["easting"]
north = img.dxf.insert.y + origin["dxf"]["northing"]
assert abs(east - (gt[0] + rows * gt[2])) < 1e-3 and abs(north - (gt[3] + rows * gt[5])) < 1e-3, (east, north, gt)
u, v = img.dxf.u_pixel, img.dxf.v_pixel
assert max(abs(u.x - gt[1]), abs(u.y - gt[4]), abs(v.x + gt[2]), abs(v.y + gt[5])) < 1e-6, (u, v, gt)
assert img.image_def.dxf.filename == "demo-survey.png", img.image_def.dxf.filename
# Heights are data: the faces lie at the elevations the geographic list gives.
with open(folder + "/demo-survey-geo.csv") as f:
    elevations = [float(line.split(",")[3]) for line in f if line.strip()]
corners = [v.z for face in doc.modelspace().query("3DFACE") for v in (face.dxf.vtx0, face.dxf.vtx1, face.dxf.vtx2)]
assert abs(min(corners) - min(elevations)) < 1e-3 and abs(max(corners) - max(elevations)) < 1e-3, \
    (min(corners), max(corners), min(elevations), max(elevations))
print("DXF faces:", faces, "- PNG", image.RasterXSize, "x", image.RasterYSize, "geotransform", gt,
      "- origin", origin["dxf"]["easting"], origin["dxf"]["northing"],
      "- elevations", min(corners), "to", max(corners))

# The scene faces up: counter-clockwise faces seen from above, upward normals, and the
# texture its material names lies beside it and is the survey's picture.
import math, os
v, vn, tris, mtl = [], [], [], None
for line in open(folder + "/demo-survey.obj"):
    w = line.split()
    if not w:
        continue
    if w[0] == "v":
        v.append(tuple(map(float, w[1:4])))
    elif w[0] == "vn":
        vn.append(tuple(map(float, w[1:4])))
    elif w[0] == "f":
        tris.append([int(c.split("/")[0]) - 1 for c in w[1:]])
    elif w[0] == "mtllib":
        mtl = w[1]
assert tris and all(len(t) == 3 for t in tris), "no triangles in the scene"
assert vn and all(n[2] > 0 for n in vn), "a normal points down"
down = 0
for a, b, c in tris:
    ux, uy = v[b][0] - v[a][0], v[b][1] - v[a][1]
    wx, wy = v[c][0] - v[a][0], v[c][1] - v[a][1]
    if ux * wy - uy * wx < -1e-5 * math.hypot(ux, uy) * math.hypot(wx, wy):
        down += 1
assert down == 0, "%d faces run clockwise seen from above" % down
texture = [l.split(None, 1)[1].strip() for l in open(folder + "/" + mtl) if l.startswith("map_Kd")]
assert texture, "the material names no texture"
picture = gdal.Open(os.path.join(folder, texture[0]))
assert picture and picture.RasterXSize == image.RasterXSize, texture
print("OBJ faces:", len(tris), "normals up:", len(vn), "- texture", texture[0])

# The profile: its 3D polyline lies on the samples of the CSV; the sheets open as PDF pages of
# A4 landscape and A3 portrait.
with open(folder + "/demo-profile.csv") as f:
    rows = [list(map(float, l.split(","))) for l in f.read().splitlines()[1:] if l.strip()]
line3d = [p for pl in ezdxf.readfile(folder + "/demo-profile-3d.dxf").modelspace().query("POLYLINE") for p in pl.points()]
assert len(line3d) == len(rows) and all(abs(p[2] - r[3]) < 1e-3 for p, r in zip(line3d, rows)), (len(line3d), len(rows))
gdal.SetConfigOption("GDAL_PDF_DPI", "50")
for name, wide in (("demo-sheet-a4.pdf", True), ("demo-sheet-a3.pdf", False)):
    page = gdal.Open(folder + "/" + name)
    assert page is not None, name
    ratio = page.RasterXSize / page.RasterYSize
    assert abs(ratio - (2 ** 0.5 if wide else 2 ** -0.5)) < 0.01, (name, page.RasterXSize, page.RasterYSize)
print("profile samples:", len(rows), "- sheets read as PDF pages")
PY
