#!/usr/bin/env bash
# Configures and builds the project with Ninja.
#   scripts/build.sh [BUILD_DIR] [extra cmake arguments...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true
cmake -S "$root" -B "$build" -G Ninja -DSURVEY_WARNINGS_AS_ERRORS=ON "$@"
cmake --build "$build" --parallel "$(nproc)"
