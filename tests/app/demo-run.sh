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
