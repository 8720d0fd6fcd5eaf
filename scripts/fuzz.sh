#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time from seeds of genuine
# project files: the project loader (whole projects, up to a model of 3,600 points with its
# contour lines and a picture) and the picture block on its own. A crash, leak or sanitizer
# report fails the run; the input that caused it is kept under build-fuzz/fuzz-artifacts/.
#   scripts/fuzz.sh [SECONDS]      (default 60, shared between the two targets)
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
cmake --build "$build" --parallel 2 --target fuzz_project_loader fuzz_picture_block make_project_seeds
corpus="$build/fuzz-corpus"
pictures="$build/fuzz-corpus-pictures"
artifacts="$build/fuzz-artifacts"
mkdir -p "$corpus" "$pictures" "$artifacts"
"$build/fuzz/make_project_seeds" "$corpus" "$pictures" "$root/tests/fixtures/srtm/N44W072.hgt"
cp "$root"/fuzz/corpus/*.cvf "$corpus/"
# The largest seed must fit, with room for the mutations that lengthen it.
largest=$(find "$corpus" "$pictures" -type f -printf '%s\n' | sort -n | tail -1)
max_len=$(( largest * 2 ))
half=$(( (seconds + 1) / 2 ))
echo "fuzz: seeds up to ${largest} bytes, -max_len=${max_len}; ${half} s per target"
for target in fuzz_project_loader:"$corpus" fuzz_picture_block:"$pictures"; do
  name="${target%%:*}"
  echo "fuzz: running ${name}"
  ASAN_OPTIONS=detect_leaks=1 "$build/fuzz/$name" -max_total_time="$half" -max_len="$max_len" \
    -timeout=30 -rss_limit_mb=3072 -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "${target#*:}"
done
