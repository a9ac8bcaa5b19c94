#!/usr/bin/env bash
# Formats the project's C++ sources with the root .clang-format, in place:
#
#     bash scripts/format.sh            # every tracked .h / .cpp
#     bash scripts/format.sh FILE...    # just these
#     bash scripts/format.sh --check    # list the files that would change; status 1 if any
#
# The generator's JavaScript and its node_modules are not touched.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
formatter="${CLANG_FORMAT:-clang-format}"
if ! command -v "$formatter" >/dev/null; then
  echo "format.sh: $formatter not found (apt-get install clang-format, or set CLANG_FORMAT)" >&2
  exit 2
fi
check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; fi
files=()
if [ "$#" -gt 0 ]; then
  files=("$@")
else
  while IFS= read -r -d '' f; do files+=("$f"); done < <(git ls-files -z -- '*.h' '*.cpp' ':!:**/node_modules/**')
fi
[ "${#files[@]}" -gt 0 ] || exit 0
if [ "$check" = 1 ]; then
  status=0
  for f in "${files[@]}"; do
    if ! "$formatter" --dry-run --Werror "$f" >/dev/null 2>&1; then echo "$f"; status=1; fi
  done
  exit "$status"
fi
# -- keeps a file name that starts with a dash from reading as an option.
"$formatter" -i --style=file -- "${files[@]}"
