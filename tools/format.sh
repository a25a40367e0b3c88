#!/usr/bin/env bash
# Applies the tree's one code format (.clang-format) to every C++ source.
#   tools/format.sh           reformat in place
#   tools/format.sh --check   list the files that differ; exit 1 if any
#   tools/format.sh FILES...  reformat only these
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
command -v clang-format >/dev/null || { echo "format: clang-format is missing (apt-get install clang-format)" >&2; exit 2; }

check=0
if [ "${1:-}" = --check ]; then check=1; shift; fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h' | grep -v '^build')
fi

status=0
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  if [ $check = 1 ]; then
    if ! clang-format --style=file "$f" | cmp -s - "$f"; then echo "$f"; status=1; fi
  else
    clang-format --style=file -i "$f"
  fi
done
exit $status
