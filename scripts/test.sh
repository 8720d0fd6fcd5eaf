#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
# Tests and benchmarks on, whatever an earlier configuration of the folder said.
bash "$root/scripts/build.sh" "$root/build" -DSURVEY_BUILD_TESTS=ON -DSURVEY_BUILD_BENCH=ON
cd "$root/build"
ctest --output-on-failure --parallel "$(nproc)"
