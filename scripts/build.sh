#!/usr/bin/env bash
# Configures and builds the project with Ninja.
#   scripts/build.sh [BUILD_DIR] [extra cmake arguments...]
# VARNOLT_BUILD_TARGETS, when set, names the targets to build instead of everything.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true
cmake -S "$root" -B "$build" -G Ninja -DSURVEY_WARNINGS_AS_ERRORS=ON "$@"
if [ -n "${VARNOLT_BUILD_TARGETS:-}" ]; then
  # shellcheck disable=SC2086  # a list of target names
  cmake --build "$build" --parallel "$(nproc)" --target ${VARNOLT_BUILD_TARGETS}
else
  cmake --build "$build" --parallel "$(nproc)"
fi
