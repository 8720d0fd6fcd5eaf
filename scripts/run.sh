#!/usr/bin/env bash
# Sets up the machine, builds the program and runs it against the project's local service, which
# serves the terrain the project carries (SRTM3 tile N44W072, White Mountains) on loopback in
# place of every outside service, so neither internet nor a map service key is needed.
#
# With a display, Varnolt opens pointed at the local service: pan to the White Mountains
# (type "44.27, -71.30" in the address box), draw a zone and use every command.
# Without a display (or with --demo), a demonstration survey runs through the real window
# offscreen and writes its exports, project file and screenshots to build/demo (or
# $VARNOLT_DEMO_DIR).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
# Only what the program needs; the build folder stays the one the tests use.
VARNOLT_BUILD_TARGETS="varnolt survey-localservice" bash "$root/scripts/build.sh" "$root/build" >/dev/null

service_out="$(mktemp)"
source "$root/scripts/local-service.sh"
trap 'kill "${LOCAL_SERVICE_PID:-}" 2>/dev/null || true; rm -f "$service_out"' EXIT
start_local_service "$root/build/localservice/survey-localservice" "$service_out"
url="$LOCAL_SERVICE_URL"
echo "Local service: $url"

# The browser engine cannot use its sandbox when it runs as root.
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${1:-}" != "--demo" ]; then
  "$root/build/bin/varnolt" --services "$url" "$@"
else
  out="${VARNOLT_DEMO_DIR:-$root/build/demo}"
  QT_QPA_PLATFORM=offscreen "$root/build/bin/varnolt" --services "$url" --demo "$out"
fi
