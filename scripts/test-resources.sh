#!/usr/bin/env bash
# Generates the small resource set the tests read (two levels), once, with the
# plain build's generator, and links it into every build folder's
# test-resources (the sanitizer build's generator would only be slower).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
gen="$root/build/bin/zandrel-assetgen"
shared="$root/build/test-resources"
[ -x "$gen" ] || exit 0
if [ ! -f "$shared/.complete" ] || [ "$gen" -nt "$shared/.complete" ]; then
  echo "== generating test resources"
  rm -rf "$shared"
  "$gen" --levels 2 --out "$shared"
  touch "$shared/.complete"
fi
for dir in "$@"; do
  mkdir -p "$dir"
  dir="$(cd "$dir" && pwd)"
  [ "$dir" = "$root/build" ] && continue
  ln -sfn "$shared" "$dir/test-resources"
done
