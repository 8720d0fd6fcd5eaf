#!/usr/bin/env bash
# Builds the core libraries and their tests with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the unit tests, then the whole-tile triangulation and contour tests (about ten
# minutes together on two busy cores). The application's tests run sanitized every night
# (scripts/nightly-sanitize.sh): building the sanitized application does not fit every change.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DSURVEY_SANITIZE=ON \
  -DSURVEY_BUILD_BENCH=OFF -DSURVEY_BUILD_APP=OFF
cd "$root/build-sanitize"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --output-on-failure --parallel "$(nproc)" -L unit
ctest --output-on-failure -R 'whole_tile'
