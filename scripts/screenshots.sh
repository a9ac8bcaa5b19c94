#!/usr/bin/env bash
# Makes the README's pictures by playing the game offscreen with scripted
# input: the home screen, the level selection, a level in play in each mode
# and the finish panel. Run it after a build; it refreshes docs/screenshots
# (or the folder given) from the resources in build/Resources, generating
# them first when they are missing.
#
#     bash scripts/screenshots.sh [OUT_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/docs/screenshots}"
bin="$root/build/bin"
res="$root/build/Resources"
[ -x "$bin/zandrel" ] || { echo "screenshots.sh: build first (bash scripts/build.sh plain)" >&2; exit 2; }
if [ ! -f "$res/.complete" ]; then
  "$bin/zandrel-assetgen" --out "$res" >/dev/null
  touch "$res/.complete"
fi
mkdir -p "$out"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# One offscreen run in a fresh data folder; the rest are the game's options.
shot() {
  local name="$1"; shift
  rm -rf "$scratch/data"
  "$bin/zandrel" --resources "$res" --data-dir "$scratch/data" --seed 1 --screenshot "$out/$name.png" "$@" \
    >/dev/null 2>"$scratch/err" || { cat "$scratch/err" >&2; exit 1; }
  echo "screenshots: $out/$name.png"
}

shot home --after 3
# Play, skip the tutorial, and the level selection is up.
printf '3 tap 512 400\n4 tap 920 45\n' >"$scratch/levels.input"
shot levels --input "$scratch/levels.input" --after 6
printf '3 tap 512 400\n4 tap 920 45\n6 tap 200 180\n' >"$scratch/modes.input"
shot modes --input "$scratch/modes.input" --after 7.5
for mode in picture silhouette word; do
  shot "play-$mode" --level 3 --mode "$mode" --after 2
done
# The clock runs out: the finish panel of a lost game.
shot finish --level 3 --mode picture --after 123
