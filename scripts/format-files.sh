# Sourced by format.sh and check-format.sh (which set $root).
# format_files [FILE...]: the given files, or every tracked C++ source outside the test
# fixtures, as NUL-separated paths.
format_files() {
  command -v clang-format >/dev/null || { echo "clang-format is missing (Debian package clang-format)" >&2; return 1; }
  if [ "$#" -gt 0 ]; then
    printf '%s\0' "$@"
  else
    git -C "$root" ls-files -z -- '*.h' '*.hpp' '*.cpp' ':!:tests/fixtures/**' |
      while IFS= read -r -d '' file; do printf '%s\0' "$root/$file"; done
  fi
}
