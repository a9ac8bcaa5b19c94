#!/usr/bin/env bash
# The play command: set-up, build, resources, then start what the project shows.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" plain
bin="$root/build/bin"
if [ -x "$bin/zandrel-assetgen" ] && [ ! -f "$root/resources/.complete" ]; then
  rm -rf "$root/resources"
  "$bin/zandrel-assetgen" --out "$root/resources"
  touch "$root/resources/.complete"
fi
if [ -x "$bin/zandrel" ] && [ -f "$root/resources/.complete" ]; then
  exec "$bin/zandrel" --resources "$root/resources" "$@"
fi
exec "$bin/engine-showcase" "$@"
