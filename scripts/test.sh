#!/usr/bin/env bash
# The test command: set-up, both builds, test resources, the whole suite.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
for flavour in plain sanitize; do
  bash "$root/scripts/build.sh" "$flavour"
  dir="$root/build"; [ "$flavour" = sanitize ] && dir="$root/build-sanitize"
  bash "$root/scripts/test-resources.sh" "$dir"
  echo "== tests ($flavour)"
  ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 600
done
