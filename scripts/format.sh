#!/usr/bin/env bash
# Formats the C++ sources with clang-format and the repository's .clang-format.
#   scripts/format.sh [FILE...]     (default: every tracked C++ source)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/format-files.sh"
format_files "$@" | xargs -0 --no-run-if-empty clang-format -i --style=file
