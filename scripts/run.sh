#!/usr/bin/env bash
# Sets up the machine, builds the program and runs its main job.
# With no arguments it surveys a sample zone on the terrain the project carries: the zone's
# summary, then its terrain model acquired from SRTM3 through the project's local service
# (points, triangles, height range). Any arguments go to the survey command line (see
# `survey-cli --help`).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
# Only what the main job needs; the build folder stays the one the tests use.
VARNOLT_BUILD_TARGETS="survey-cli survey-localservice" bash "$root/scripts/build.sh" "$root/build" >/dev/null
if [ "$#" -eq 0 ]; then
  set -- model --file "$root/tools/survey-cli/sample-zone.txt" --project "$root/build/sample-survey.cvf"
fi
exec "$root/build/tools/survey-cli/survey-cli" "$@"
