#!/usr/bin/env bash
# Checks that the C++ sources are formatted as .clang-format says; prints what differs and
# exits non-zero on any difference. scripts/format.sh makes the changes.
#   scripts/check-format.sh [FILE...]     (default: every tracked C++ source)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/format-files.sh"
if ! format_files "$@" | xargs -0 --no-run-if-empty clang-format --dry-run --Werror --style=file; then
  echo "check-format: the files above differ from .clang-format; run scripts/format.sh" >&2
  exit 1
fi
