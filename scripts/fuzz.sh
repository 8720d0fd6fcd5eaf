#!/usr/bin/env bash
# Builds the project-file loader's fuzz target with clang and runs it for a bounded time from a
# seed corpus of genuine project files. A crash, leak or sanitizer report fails the run; the
# input that caused it is kept under build-fuzz/fuzz-artifacts/.
#   scripts/fuzz.sh [SECONDS]      (default 60)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed; the project loader is not fuzzed in this run"
  exit 0
fi
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSURVEY_FUZZ=ON \
  -DSURVEY_BUILD_TESTS=OFF -DSURVEY_BUILD_BENCH=OFF -DSURVEY_BUILD_APP=OFF >/dev/null
cmake --build "$build" --parallel 2 --target fuzz_project_loader make_project_seeds
corpus="$build/fuzz-corpus"
artifacts="$build/fuzz-artifacts"
mkdir -p "$corpus" "$artifacts"
"$build/fuzz/make_project_seeds" "$corpus"
cp "$root"/fuzz/corpus/*.cvf "$corpus/"
echo "fuzz: running the project loader for ${seconds} s"
ASAN_OPTIONS=detect_leaks=1 "$build/fuzz/fuzz_project_loader" -max_total_time="$seconds" -max_len=8192 \
  -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus"
