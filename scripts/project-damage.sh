#!/usr/bin/env bash
# Damage experiments on genuine project files made from the real tile: a sweep of single-bit
# flips (every flip that changes the loaded content must be reported) and saves of the whole
# tile killed at random points (the previous file must stay whole, and no partial file may
# outlive the next save). Prints the figures; exits with 1 when a rule was broken.
#   scripts/project-damage.sh [FLIPS] [KILLS]      (defaults 5000 and 10)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
flips="${1:-5000}"
kills="${2:-10}"
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --parallel 2 --target project-damage
tile="$root/tests/fixtures/srtm/N44W072.hgt"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/project-damage.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
"$build/tools/project-damage/project-damage" flips "$tile" "$flips" 2026
"$build/tools/project-damage/project-damage" kills "$tile" "$scratch" "$kills" 11
