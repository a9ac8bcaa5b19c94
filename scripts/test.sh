#!/usr/bin/env bash
# The test command: set-up, both builds, test resources, the whole suite.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
for flavour in plain sanitize; do
  bash "$root/scripts/build.sh" "$flavour"
done
# Every source must compile with clang too (the fuzz build uses it).
bash "$root/scripts/clang-check.sh" "$root/build"
bash "$root/scripts/test-resources.sh" "$root/build" "$root/build-sanitize"
for dir in "$root/build" "$root/build-sanitize"; do
  echo "== tests (${dir##*/})"
  ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 600
done
# Every fuzz target a few seconds on its seeds (the long runs: README).
bash "$root/scripts/fuzz.sh" --smoke
