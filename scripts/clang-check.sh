#!/usr/bin/env bash
# Compiles every source of a build with clang as well, without generating
# code (-fsyntax-only): the tree must keep building with both compilers, and
# this is the cheapest pass that still compiles every translation unit.
# Reads the build's compile_commands.json, so the flags, include paths and
# definitions are exactly those of the gcc build.
#
#   scripts/clang-check.sh [build-dir]     (default: build/; JOBS=n for parallelism)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="${1:-$root/build}"
db="$dir/compile_commands.json"
clang="${CLANGXX:-clang++}"
jobs="${JOBS:-$(nproc)}"
if [ ! -f "$db" ]; then echo "clang-check: $db is missing (build first)" >&2; exit 2; fi
if ! command -v "$clang" >/dev/null; then echo "clang-check: $clang is not installed" >&2; exit 2; fi

# One "command" line per source in CMake's output. Undo the JSON escapes
# (\" and \\), put clang in the compiler's place and drop the object file.
commands="$(mktemp)"
trap 'rm -f "$commands"' EXIT
sed -n -e '/^[[:space:]]*"command": "/!d' -e 's/^[[:space:]]*"command": "//' -e 's/",\{0,1\}$//' \
  -e 's/\\"/"/g' -e 's/\\\\/\\/g' -e 's/ -o [^ ]*//' -e 's/^[^ ]*//' -e p "$db" >"$commands"
count="$(wc -l <"$commands")"
if [ "$count" -eq 0 ]; then echo "clang-check: no compile commands in $db" >&2; exit 2; fi
echo "== clang -fsyntax-only over $count sources ($jobs at a time)"

# Each line runs in the build folder, as CMake's commands expect.
export clang dir
if ! xargs -d '\n' -P "$jobs" -n 1 sh -c 'cd "$dir" && eval "\"\$clang\" $1 -fsyntax-only"' _ \
    <"$commands"; then
  echo "clang-check: some sources do not compile with clang (see above)" >&2
  exit 1
fi
echo "clang-check: all $count sources compile with clang"
