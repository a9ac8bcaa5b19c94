#!/usr/bin/env bash
# Makes the README's pictures by playing the game offscreen with scripted
# input: the home screen, the level selection, the mode selection, a level
# in play in each mode, the finish panel of a completed game (every object
# found by a script written from the level's map) and of a lost one, a
# level in Arabic (right to left) and one at the 2048 x 1536 profile. Run it
# after a build; it refreshes docs/screenshots (or the folder given) from the
# resources in build/Resources, generating them first when they are missing.
# With pngquant installed (Debian's package of that name) the pictures are
# quantised to about a third of their size.
#
#     bash scripts/screenshots.sh [OUT_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/docs/screenshots}"
bin="$root/build/bin"
res="$root/build/Resources"
for program in zandrel zandrel-assetgen zandrel-findall-script; do
  [ -x "$bin/$program" ] || { echo "screenshots.sh: build first (bash scripts/build.sh plain)" >&2; exit 2; }
done
if [ ! -f "$res/.complete" ]; then
  "$bin/zandrel-assetgen" --out "$res" >/dev/null
  touch "$res/.complete"
fi
mkdir -p "$out"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# One offscreen run in a fresh data folder with the run seed $seed; the rest
# are the game's options.
seed=1
shot() {
  local name="$1"; shift
  rm -rf "$scratch/data"
  "$bin/zandrel" --resources "$res" --data-dir "$scratch/data" --seed "$seed" --screenshot "$out/$name.png" "$@" \
    >/dev/null 2>"$scratch/err" || { cat "$scratch/err" >&2; exit 1; }
  if command -v pngquant >/dev/null; then
    # Status 99: the quality asked for isn't reached; the picture stays as drawn.
    pngquant --quality 70-95 --speed 1 --strip --force --output "$out/$name.png" "$out/$name.png" || [ $? -eq 99 ]
  fi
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
shot play-word-ar --lang ar --level 3 --mode word --after 2
shot play-silhouette-2048 --platform ipad --frame 2048x1536 --level 3 --mode silhouette --after 2

# Every listed object found: the finish panel of a completed game. The
# script's first lines name the seed whose listed objects are all in reach
# and the time the panel is up.
"$bin/zandrel-findall-script" --resources "$res" --level 3 >"$scratch/find.input"
seed="$(sed -n 's/^# --seed //p' "$scratch/find.input")"
after="$(sed -n 's/^# --after //p' "$scratch/find.input")"
shot finish-complete --level 3 --mode picture --input "$scratch/find.input" --after "$after"
seed=1
# The clock runs out: the finish panel of a lost game.
shot finish-timeout --level 3 --mode picture --after 123
