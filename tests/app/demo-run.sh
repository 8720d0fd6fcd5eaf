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

"$service" --port 0 >"$scratch/service-address" &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -s "$scratch/service-address" ] && break
  sleep 0.1
done
url="$(head -n 1 "$scratch/service-address")"
[ -n "$url" ] || { echo "the local service did not start"; exit 1; }

"$program" --services "$url" --demo "$scratch/demo" | tee "$scratch/demo.log"
grep -q '^Every step succeeded\.$' "$scratch/demo.log"

for f in demo-survey.dxf demo-survey.ply demo-survey-geo.csv demo-survey.png demo-survey.PGW \
         demo-survey.obj demo-survey.cvf screenshot-map-zone.png screenshot-survey-view.png; do
  [ -s "$scratch/demo/$f" ] || { echo "missing or empty: $f"; exit 1; }
done
# The drawing and the georeferenced picture as other programs read them.
/usr/bin/python3 - "$scratch/demo" <<'PY'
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
print("DXF faces:", faces, "- PNG", image.RasterXSize, "x", image.RasterYSize, "geotransform", gt)
PY
