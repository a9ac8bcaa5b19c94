#!/usr/bin/env bash
# The play command: set-up, build, resources, then start what the project shows.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" plain
bin="$root/build/bin"
res="$root/build/Resources"   # the game's default resources folder
if [ -x "$bin/zandrel-assetgen" ] && { [ ! -f "$res/.complete" ] || [ "$bin/zandrel-assetgen" -nt "$res/.complete" ]; }; then
  echo "play: generating the resources (30 levels)"
  "$bin/zandrel-assetgen" --out "$res"
  touch "$res/.complete"
fi
if [ -x "$bin/zandrel" ] && [ -f "$res/.complete" ]; then
  exec "$bin/zandrel" --resources "$res" "$@"
fi
exec "$bin/engine-showcase" "$@"
