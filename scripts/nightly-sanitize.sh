#!/usr/bin/env bash
# Nightly: everything, the application included, built with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the whole test suite run on it: the unit tests, the window
# and map-page tests offscreen, and the whole-tile triangulation and contour tests. Too long
# for every change (the sanitized application alone takes longer to build than the rest of
# continuous integration), so it runs once a night; .ci/run keeps the sanitized unit tests
# and the whole-tile tests.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build-sanitize-all" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSURVEY_SANITIZE=ON \
  -DSURVEY_BUILD_BENCH=OFF -DSURVEY_BUILD_APP=ON
cd "$root/build-sanitize-all"
# Qt and the browser engine are not instrumented; leaks they keep until exit are theirs, and
# so are the sized deletes inside the browser engine's own allocator that do not match the
# size it allocated (reported from deep inside its page teardown, with none of our frames).
ASAN_OPTIONS=detect_leaks=0:new_delete_type_mismatch=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 \
  ctest --output-on-failure --parallel "$(nproc)" --timeout 3600
