#!/usr/bin/env bash
# The game for a web page, into build-web/:
#   index.html                     the page (canvas, loading bar)
#   zandrel.js, zandrel.wasm       the loader and the module
#   zandrel-core.data/.js          the 1024 x 768 resources every player reads
#   zandrel-lang-XX.data/.js       one language's folder each; the page fetches the player's one
# Steps: the libraries (scripts/web-libs.sh, cached in build-web/deps), the
# native generator (built when missing), the resources of the 1024 profile
# (generated again when the generator changed), the module with emscripten,
# the packed resources, the page. Prints the sizes at the end.
#
#   bash scripts/web.sh                 build
#   bash scripts/web.sh --serve [PORT]  serve build-web/ on http://127.0.0.1:PORT/ (default 8080)
#
# Parallel jobs: CMAKE_BUILD_PARALLEL_LEVEL (default: every core).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-web"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

if [ "${1:-}" = "--serve" ]; then
  port="${2:-8080}"
  [ -f "$out/index.html" ] || { echo "web.sh: build the page first: bash scripts/web.sh" >&2; exit 1; }
  echo "web.sh: serving $out on http://127.0.0.1:$port/ (Ctrl+C ends)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
fi
[ $# -eq 0 ] || { echo "web.sh: unknown argument '$1' (none, or --serve [PORT])" >&2; exit 2; }

# The twelve languages the game has folders for (STResManager's suffixes).
languages=(en zh fr it de es ru ko ja hu pt ar)

# 1. The libraries, built with emscripten from Debian's sources.
bash "$root/scripts/web-libs.sh"
# emscripten's settings for building against them (its cache in the
# project, the flags the libraries were built with), as web-libs.sh wrote them.
prefix="$out/deps/prefix"
web_libs_flags="-sUSE_PTHREADS=0 -sUSE_SDL=0"
export EM_CACHE="$out/deps/em-cache" EM_FROZEN_CACHE=""
# emscripten's JavaScript tools need Debian's acorn, found through NODE_PATH.
export NODE_PATH="/usr/share/nodejs" NODE_OPTIONS="--no-experimental-fetch"
if [ -f "$out/deps/env.sh" ]; then
  # shellcheck source=/dev/null
  . "$out/deps/env.sh"
  prefix="${web_libs_prefix:-$prefix}"
fi

# 2. The native generator.
gen="$root/build/bin/zandrel-assetgen"
if [ ! -x "$gen" ]; then
  bash "$root/scripts/setup.sh"
  bash "$root/scripts/build.sh" plain zandrel-assetgen
fi

# 3. The resources of the 1024 profile (its folder holds the level maps of
# both profiles; the 2048 folder would add nothing the 1024 profile reads).
res="$out/Resources"
if [ ! -f "$res/.complete" ] || [ "$gen" -nt "$res/.complete" ]; then
  echo "web.sh: generating the 1024 x 768 resources into $res"
  "$gen" --out "$res" --profiles 1024 --jobs "$jobs"
  touch "$res/.complete"
fi
[ -d "$res/ui-1024X768" ] || { echo "web.sh: the generator made no ui-1024X768 folder in $res" >&2; exit 1; }

# 4. The module.
game="$out/game"
emcmake cmake -S "$root" -B "$game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS="$web_libs_flags" -DCMAKE_CXX_FLAGS="$web_libs_flags" -DCMAKE_EXE_LINKER_FLAGS="$web_libs_flags" \
  -DZANDREL_WEB_PREFIX="$prefix" -DWARNINGS_AS_ERRORS="$([ "${CI:-}" = true ] && echo ON || echo OFF)" \
  >"$out/configure.log" 2>&1 || { tail -n 30 "$out/configure.log" >&2; echo "web.sh: configuring failed ($out/configure.log)" >&2; exit 1; }
cmake --build "$game" -j "$jobs" --target zandrel

# 5. The packed resources: the shared part, and one package per language
# (the page fetches only the player's), staged as hard links.
packager="$(dirname "$(readlink -f "$(command -v emcc)")")/tools/file_packager.py"
[ -f "$packager" ] || packager=/usr/share/emscripten/tools/file_packager.py
stage="$out/stage"
rm -rf "$stage"
mkdir -p "$stage/core/Resources/ui-1024X768"
for entry in "$res/ui-1024X768"/*; do
  name="$(basename "$entry")"
  case "$name" in ui-??) continue ;; esac
  cp -al "$entry" "$stage/core/Resources/ui-1024X768/$name"
done
pack() {  # pack NAME FOLDER: FOLDER's Resources tree as NAME.data and NAME.js
  (cd "$2" && python3 "$packager" "$out/$1.data" --preload "Resources@/Resources" \
    --js-output="$out/$1.js" 2>&1 | grep -v '^Remember to build the main file' || true)
}
pack zandrel-core "$stage/core"
for lang in "${languages[@]}"; do
  [ -d "$res/ui-1024X768/ui-$lang" ] || { echo "web.sh: no ui-$lang folder in the resources" >&2; exit 1; }
  mkdir -p "$stage/lang-$lang/Resources/ui-1024X768"
  cp -al "$res/ui-1024X768/ui-$lang" "$stage/lang-$lang/Resources/ui-1024X768/ui-$lang"
  pack "zandrel-lang-$lang" "$stage/lang-$lang"
done
rm -rf "$stage"

# 6. The module and the page.
cp "$game/bin/zandrel.js" "$game/bin/zandrel.wasm" "$out/"
cp "$root/Classes/web/page/index.html" "$out/index.html"

size() { stat -c %s "$1"; }
echo "web.sh: built $out"
printf '  %-28s %10s bytes\n' index.html "$(size "$out/index.html")" zandrel.js "$(size "$out/zandrel.js")" \
  zandrel.wasm "$(size "$out/zandrel.wasm")" zandrel-core.data "$(size "$out/zandrel-core.data")"
for lang in "${languages[@]}"; do
  printf '  %-28s %10s bytes\n' "zandrel-lang-$lang.data" "$(size "$out/zandrel-lang-$lang.data")"
done
echo "web.sh: serve it with: bash scripts/web.sh --serve   (http://127.0.0.1:8080/)"
