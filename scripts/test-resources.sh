#!/usr/bin/env bash
# Generates the small resource set the tests read, once per build folder.
set -euo pipefail
dir="$1"
gen="$dir/bin/zandrel-assetgen"
out="$dir/test-resources"
if [ -x "$gen" ] && [ ! -f "$out/.complete" ]; then
  rm -rf "$out"
  "$gen" --levels 2 --out "$out"
  touch "$out/.complete"
fi
