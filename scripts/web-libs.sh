#!/usr/bin/env bash
# Builds the web build's libraries from Debian's source packages with Debian's
# emscripten, into a cache inside the build folder:
#   build-web/deps/prefix    include/, lib/*.a, lib/pkgconfig/*.pc
#   build-web/deps/em-cache  emscripten's own cache (EM_CACHE)
#   build-web/deps/src       the fetched Debian sources, one folder a version
# A library is rebuilt only when its source version, its recipe below (or a
# patch or check of it), emscripten, or a library it builds on changed; each
# one built is checked by a small program run with node. Prints one line per
# library. Sources come only from `apt-get source`; emscripten's ports (its
# -sUSE_* downloads) are never used.
#   scripts/web-libs.sh              every library
#   scripts/web-libs.sh zlib png     only those (the ones they build on first)
# Parallel jobs: CMAKE_BUILD_PARALLEL_LEVEL (default: every core); libraries
# built side by side: WEB_LIBS_AT_ONCE (default: half that, at least two).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
here="$root/scripts/web-libs"
deps="$root/build-web/deps"
prefix="$deps/prefix"
sources="$deps/src"
work="$deps/build"
stamps="$deps/stamps"
logs="$deps/logs"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# Build order: every library comes after the ones it builds on. SDL2 first,
# the game's build needs it soonest.
all_libs=(sdl2 sdl2_mixer zlib png jpeg freetype harfbuzz fribidi tinyxml2 plist)
declare -A debian_source=(
  [sdl2]=libsdl2 [sdl2_mixer]=libsdl2-mixer [zlib]=zlib [png]=libpng1.6
  [jpeg]=libjpeg-turbo [freetype]=freetype [harfbuzz]=harfbuzz
  [fribidi]=fribidi [tinyxml2]=tinyxml2 [plist]=libplist)
declare -A builds_on=([sdl2_mixer]=sdl2 [png]=zlib [freetype]=zlib [harfbuzz]=freetype)
# What each library installs that shows it is there.
declare -A installs=(
  [sdl2]=libSDL2.a [sdl2_mixer]=libSDL2_mixer.a [zlib]=libz.a [png]=libpng16.a
  [jpeg]=libjpeg.a [freetype]=libfreetype.a [harfbuzz]=libharfbuzz.a
  [fribidi]=libfribidi.a [tinyxml2]=libtinyxml2.a [plist]=libplist-2.0.a)

die() { echo "web-libs: $*" >&2; exit 1; }

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# --- the tools -----------------------------------------------------------------

# Debian's emscripten, apt-get source (dpkg-dev), the build systems the
# libraries use, and a font for the text libraries' checks.
tools=(emscripten dpkg-dev cmake ninja-build make pkg-config autoconf automake
       libtool patch xz-utils bzip2 fonts-dejavu-core)
ensure_tools() {
  local missing=() pkg
  for pkg in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ "${#missing[@]}" -eq 0 ] && return
  echo "web-libs: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# apt-get source needs a deb-src entry; add Debian's own when none is there.
src_list=/etc/apt/sources.list.d/zandrel-deb-src.sources
has_deb_src() {
  grep -qsE '^\s*(deb-src\s|Types:.*\bdeb-src\b)' /etc/apt/sources.list \
    /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources
}
ensure_deb_src() {
  if ! has_deb_src; then
    local codename
    codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    [ -n "$codename" ] || die "can't tell this Debian's release from /etc/os-release"
    echo "web-libs: adding Debian's source packages for $codename ($src_list)"
    "${sudo_cmd[@]}" tee "$src_list" >/dev/null <<EOF
# Debian's source packages, for the web build's libraries (scripts/web-libs.sh).
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $codename-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    "${sudo_cmd[@]}" apt-get update -qq
  elif [ -z "$(apt-cache showsrc --only-source zlib 2>/dev/null)" ]; then
    "${sudo_cmd[@]}" apt-get update -qq
  fi
}

# --- emscripten ----------------------------------------------------------------

# Debian freezes emscripten's cache in /usr/share/emscripten/cache (its
# prebuilt system libraries). The project's cache starts as a copy of those
# (without the LTO and PIC variants, which nothing here uses) and is not
# frozen, so that a system library variant Debian did not prebuild is built
# into it instead of failing the link. Nothing is written outside the project.
export EM_CACHE="$deps/em-cache"
export EM_FROZEN_CACHE=""
export EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
# emscripten's JavaScript tools need Debian's acorn, which only Debian's own
# node finds by itself. And this emscripten's programs fetch() their module
# in node when node has fetch, which fails on a file path: the checks (and
# CMake's test runs) load it from the file system instead.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
export NODE_OPTIONS="--no-experimental-fetch${NODE_OPTIONS:+ $NODE_OPTIONS}"
em_system_cache=/usr/share/emscripten/cache
emscripten_version() { dpkg-query -W -f='${Version}' emscripten; }
ensure_em_cache() {
  local want have=""
  want="emscripten $(emscripten_version)"
  [ -f "$EM_CACHE/.seeded" ] && have="$(cat "$EM_CACHE/.seeded")"
  [ "$have" = "$want" ] && return
  rm -rf "$EM_CACHE"
  mkdir -p "$EM_CACHE"
  tar -C "$em_system_cache" -cf - --exclude=cache.lock --exclude='./sysroot/lib/wasm32-emscripten/lto' \
    --exclude='./sysroot/lib/wasm32-emscripten/lto-pic' --exclude='./sysroot/lib/wasm32-emscripten/pic' . |
    tar -C "$EM_CACHE" -xf -
  echo "$want" >"$EM_CACHE/.seeded"
}

# Every library is built the same way: optimised, single-threaded (a plain
# page has no shared memory without cross-origin isolation headers), and
# without emscripten's old built-in SDL 1 (whose headers it would otherwise
# put on the include path ahead of SDL2's configuration).
em_common="-sUSE_PTHREADS=0 -sUSE_SDL=0"
em_flags="-O2 $em_common"

# --- sources -------------------------------------------------------------------

# The versions Debian offers for a source package, newest first.
offered_versions() {
  apt-cache showsrc --only-source "$1" | sed -n 's/^Version: //p' | sort -u | sort_versions
}
sort_versions() {
  local list=() v i j t
  while read -r v; do list+=("$v"); done
  for ((i = 0; i < ${#list[@]}; i++)); do
    for ((j = i + 1; j < ${#list[@]}; j++)); do
      if dpkg --compare-versions "${list[j]}" gt "${list[i]}"; then
        t="${list[i]}"; list[i]="${list[j]}"; list[j]="$t"
      fi
    done
  done
  for v in "${list[@]}"; do echo "$v"; done
}

# Fetches (once) the newest version of a Debian source package that the
# archive serves: its .dsc and archives, checked by apt against Debian's
# signed indexes, kept packed (a build unpacks a fresh copy). Prints
# "version<TAB>folder". An older offered version is used, with a warning,
# only when the newest can't be fetched.
fetch_source() {
  local package="$1" version folder tmp newest=""
  while read -r version; do
    [ -n "$newest" ] || newest="$version"
    folder="$sources/${package}_${version#*:}"
    if [ ! -f "$folder/.downloaded" ]; then
      tmp="$sources/.fetch-$package"
      rm -rf "$tmp" "$folder"
      mkdir -p "$tmp"
      if ! (cd "$tmp" && apt-get source -qq --download-only --only-source "$package=$version") \
        >"$logs/fetch-$package.log" 2>&1; then
        rm -rf "$tmp"
        echo "web-libs: can't fetch $package $version from Debian (see $logs/fetch-$package.log); trying an older one" >&2
        continue
      fi
      [ "$(find "$tmp" -maxdepth 1 -name '*.dsc' | wc -l)" -eq 1 ] || die "apt-get source $package=$version fetched no single .dsc"
      mv "$tmp" "$folder"
      touch "$folder/.downloaded"
    fi
    [ "$version" = "$newest" ] || echo "web-libs: using $package $version, not the newest $newest" >&2
    printf '%s\t%s\n' "$version" "$folder"
    return
  done < <(offered_versions "$package")
  die "no version of the Debian source package $package could be fetched (is there a deb-src entry?)"
}

# --- building ------------------------------------------------------------------

# Runs a build step with its output in the library's log; on failure shows
# the end of the log.
step() {
  if ! "$@" >>"$log" 2>&1; then
    echo "web-libs: $lib failed: $*" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
}

# Applies this project's patches for the library (scripts/web-libs/<lib>-*.diff).
apply_patches() {
  local p
  for p in "$here/$lib"-*.diff; do
    [ -f "$p" ] || continue
    step patch -p1 -N -i "$p"
  done
}

# Static and position-dependent (SDL2_mixer would default to PIC; the page is
# one module). The optimisation goes in the release flags only: CMake's
# configure-time test programs then link unoptimised, which halves their
# cost. Those that run (type sizes, for one) run in plain node: emcmake's
# default adds a node option that newer node refuses, and every such test
# then "returns" 9.
em_cmake() {
  step emcmake cmake -S "$1" -B "$build" -G Ninja \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_C_FLAGS="$em_common" -DCMAKE_CXX_FLAGS="$em_common" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "${@:2}"
  step cmake --build "$build" -j "$jobs"
  step cmake --install "$build"
}

em_configure() {
  step emconfigure ./configure --prefix="$prefix" --libdir="$prefix/lib" \
    --disable-shared --enable-static CFLAGS="$em_flags" CXXFLAGS="$em_flags" "$@"
}

# The recipes: each runs in a fresh copy of the source ($PWD), builds in
# $build and installs into $prefix.

build_sdl2() {
  # Video through the canvas (WebGL via SDL's renderer), audio through Web
  # Audio; no threads.
  em_cmake . -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_ATOMIC=OFF -DSDL_LOADSO=OFF
}

build_sdl2_mixer() {
  # Debian's source drops the bundled third-party libraries; MP3 comes from
  # the dr_mp3 decoder it keeps, Ogg from stb_vorbis, WAV built in. No MIDI,
  # MOD, FLAC or Opus (the game plays none).
  em_cmake . -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF
  # Its CMake writes SDL2_mixer.pc only for a shared library: write it from
  # the source's template. emcc reads a bare -lSDL2_mixer as a request for its
  # own downloaded port (and then links none of this one), so the file names
  # the archive by its path.
  local sdl_needed
  sdl_needed="$(sed -n 's/^set(SDL_REQUIRED_VERSION \([0-9.]*\))$/\1/p' CMakeLists.txt)"
  [ -n "$sdl_needed" ] || die "sdl2_mixer: can't read SDL_REQUIRED_VERSION from its CMakeLists.txt"
  sed -e "s|@prefix@|$prefix|" -e 's|@exec_prefix@|${prefix}|' -e 's|@libdir@|${exec_prefix}/lib|' \
    -e 's|@includedir@|${prefix}/include|' -e "s|@VERSION@|${version%%+*}|" -e "s|@SDL_VERSION@|$sdl_needed|" \
    -e 's|@PC_REQUIRES@||' -e 's|@PC_LIBS@||' -e 's|^Libs: .*|Libs: ${libdir}/libSDL2_mixer.a|' \
    SDL2_mixer.pc.in >"$prefix/lib/pkgconfig/SDL2_mixer.pc"
  ! grep -q '@' "$prefix/lib/pkgconfig/SDL2_mixer.pc" || die "sdl2_mixer: SDL2_mixer.pc.in has fields this recipe doesn't know"
}

build_zlib() {
  # Its own configure script: its CMake always adds a Windows resource file
  # that Debian's source leaves out.
  step env CFLAGS="$em_flags" emconfigure ./configure --prefix="$prefix" --libdir="$prefix/lib" --static
  step emmake make -j "$jobs" libz.a
  step emmake make install
}

build_png() {
  em_cmake . -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -Dld-version-script=OFF
}

build_jpeg() {
  # Its CMake turns a release -O2 into -O3: the level goes in the plain flags.
  # Its own install-folder rules take a relative library folder as relative
  # to the source: the folder is given whole.
  em_cmake . -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
    -DWITH_JAVA=OFF -DCMAKE_C_FLAGS="$em_flags" -DCMAKE_C_FLAGS_RELEASE="-DNDEBUG" \
    -DCMAKE_INSTALL_LIBDIR="$prefix/lib"
}

build_freetype() {
  # Compressed fonts through the prefix's zlib: FreeType's own copy of
  # inflate exports zlib's names, which the game's link then finds twice.
  # No bzip2, PNG, Brotli or HarfBuzz.
  em_cmake . -DFT_DISABLE_ZLIB=OFF -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_harfbuzz() {
  # Static, over FreeType; no GLib, ICU, Cairo or Graphite; not thread-safe
  # (there is one thread).
  em_cmake . -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GRAPHITE2=OFF \
    -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_INTROSPECTION=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_SUBSET=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_Threads=ON \
    -DCMAKE_CXX_FLAGS="$em_common -DHB_NO_MT" -DCMAKE_C_FLAGS="$em_common -DHB_NO_MT"
}

build_fribidi() {
  # The release's generated configure script and tables; only the library.
  em_configure --disable-docs
  step emmake make -j "$jobs" SUBDIRS=lib
  step emmake make SUBDIRS=lib install
}

build_tinyxml2() {
  em_cmake . -Dtinyxml2_BUILD_TESTING=OFF -DBUILD_TESTING=OFF
}

build_plist() {
  # The bundled libcnary is built into the library; no Python bindings and
  # none of the command-line tools. Its configure insists on threads (for a
  # once-only initialisation) and gives any clang -pthread: told the compiler
  # is no clang and handed blank thread flags, it takes those and compiles
  # single-threaded, where that initialisation still works.
  step autoreconf -fi
  em_configure --without-cython PTHREAD_CFLAGS=" " PTHREAD_LIBS=" " ax_cv_PTHREAD_CLANG=no
  step emmake make -j "$jobs" SUBDIRS="libcnary src include"
  step emmake make SUBDIRS="libcnary src include" install
}

# --- checks --------------------------------------------------------------------

# Each library's check links a small program against the installed library
# through its pkg-config file (as the game's build will) and runs it with
# node. SDL2's video and audio need a browser; their checks stop at what
# runs without one.
declare -A check_pc=(
  [sdl2]=sdl2 [sdl2_mixer]=SDL2_mixer [zlib]=zlib [png]=libpng [jpeg]=libjpeg
  [freetype]=freetype2 [harfbuzz]=harfbuzz [fribidi]=fribidi [tinyxml2]=tinyxml2
  [plist]=libplist-2.0)
check_font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
run_check() {
  local source="" candidate out cc=emcc flags
  for candidate in "$here/checks/$lib.c" "$here/checks/$lib.cpp"; do
    [ -f "$candidate" ] && source="$candidate"
  done
  [ -n "$source" ] || die "no check for $lib in $here/checks"
  if [ "${source##*.}" = cpp ]; then cc=em++; fi
  out="$work/checks/$lib.js"
  mkdir -p "$work/checks"
  flags="$(PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" pkg-config --static --cflags --libs "${check_pc[$lib]}")" ||
    die "$lib: pkg-config can't read ${check_pc[$lib]}.pc"
  # shellcheck disable=SC2086  # the flags are words
  step "$cc" $em_flags "$source" -o "$out" $flags -sNODERAWFS=1 -sEXIT_RUNTIME=1
  step node "$out" "$check_font"
}

# A library compiled for threads (its objects use wasm atomics) or asking
# for them in its pkg-config file would turn shared memory on for the whole
# page: refuse it.
single_threaded() {
  if LC_ALL=C grep -qaP '\+\x07atomics' "$prefix/lib/${installs[$lib]}"; then
    die "$lib: ${installs[$lib]} was compiled for threads"
  fi
  if grep -qs -- '-pthread' "$prefix/lib/pkgconfig/${check_pc[$lib]}.pc"; then
    die "$lib: ${check_pc[$lib]}.pc asks for threads"
  fi
}

# --- one library ---------------------------------------------------------------

recipe_hash() {
  local dep
  {
    echo "$version"
    emscripten_version
    echo "$em_flags"
    declare -f "build_$lib" em_cmake em_configure apply_patches run_check
    cat "$here/$lib"-*.diff "$here/checks/$lib".c* 2>/dev/null || true
    for dep in ${builds_on[$lib]:-}; do cat "$stamps/$dep" 2>/dev/null || echo "$dep unbuilt"; done
  } | sha256sum | cut -d' ' -f1
}

# Fetches the library's source and decides: "cached" when its stamp matches,
# else it is built. Sets version, folder and stamp.
fetch_one() {
  lib="$1"
  local fetched
  fetched="$(fetch_source "${debian_source[$lib]}")"
  version="${fetched%%$'\t'*}"
  folder="${fetched#*$'\t'}"
  versions[$lib]="$version"
  folders[$lib]="$folder"
}

# Cached: built by this recipe from this version, on the very build of the
# library it builds on (which is not being rebuilt).
is_cached() {
  lib="$1"
  version="${versions[$lib]}"
  local dep="${builds_on[$lib]:-}"
  [ -z "$dep" ] || [ -n "${done_libs[$dep]:-}" ] || return 1
  [ -f "$stamps/$lib" ] && [ "$(cat "$stamps/$lib")" = "$(recipe_hash)" ] && [ -f "$prefix/lib/${installs[$lib]}" ]
}

build_one() {
  lib="$1"
  version="${versions[$lib]}"
  folder="${folders[$lib]}"
  local start=$SECONDS stamp
  stamp="$(recipe_hash)"
  rm -f "$stamps/$lib"
  log="$logs/$lib.log"
  : >"$log"
  build="$work/$lib/build"
  rm -rf "$work/$lib"
  mkdir -p "$work/$lib"
  # Unpacked as apt-get source would, Debian's patches applied.
  step dpkg-source -x "$(find "$folder" -maxdepth 1 -name '*.dsc')" "$work/$lib/src"
  (cd "$work/$lib/src" && apply_patches && "build_$lib")
  [ -f "$prefix/lib/${installs[$lib]}" ] || die "$lib: built, but $prefix/lib/${installs[$lib]} is missing"
  single_threaded
  run_check
  rm -rf "$work/$lib"
  echo "$stamp" >"$stamps/$lib"
  printf '%-11s built   %-26s %4ds\n' "$lib" "$version" $((SECONDS - start))
}

# --- main ----------------------------------------------------------------------

wanted=("$@")
[ "${#wanted[@]}" -gt 0 ] || wanted=("${all_libs[@]}")
for lib in "${wanted[@]}"; do
  [ -n "${debian_source[$lib]:-}" ] || die "unknown library '$lib' (one of: ${all_libs[*]})"
done
# The libraries the wanted ones build on (and theirs) come first.
for _ in 1 2 3; do
  for w in "${wanted[@]}"; do
    dep="${builds_on[$w]:-}"
    if [ -n "$dep" ] && [[ " ${wanted[*]} " != *" $dep "* ]]; then wanted+=("$dep"); fi
  done
done
order=()
for lib in "${all_libs[@]}"; do
  for w in "${wanted[@]}"; do
    if [ "$w" = "$lib" ]; then order+=("$lib"); break; fi
  done
done

mkdir -p "$prefix/lib/pkgconfig" "$prefix/include" "$sources" "$work" "$stamps" "$logs"
# One run at a time: a second one waits for the first.
exec 9>"$deps/.lock"
if ! flock -n 9; then
  echo "web-libs: another run is building the libraries; waiting for it"
  flock 9
fi
ensure_tools
ensure_deb_src
ensure_em_cache
# emcc checks its tools and cache once here, not in each of the thousands of
# compiles below (a changed emscripten reseeds the cache above).
emcc --check >/dev/null 2>&1 || die "emcc --check failed: $(emcc --check 2>&1 | tail -n 3)"
export EMCC_SKIP_SANITY_CHECK=1
declare -A versions=() folders=() done_libs=() running=()
start=$SECONDS
for lib in "${order[@]}"; do fetch_one "$lib"; done
echo "web-libs: sources ready ($((SECONDS - start))s)"

# The libraries to build run side by side (configure scripts are mostly one
# process each, so one library alone leaves cores idle), up to
# WEB_LIBS_AT_ONCE at a time (default: half the jobs, at least two), each
# once the one it builds on is done, in the order above.
at_once="${WEB_LIBS_AT_ONCE:-$(((jobs + 1) / 2))}"
[ "$at_once" -ge 2 ] || at_once=2
waiting=()
for lib in "${order[@]}"; do
  if is_cached "$lib"; then
    printf '%-11s cached  %-26s %4ds\n' "$lib" "${versions[$lib]}" 0
    done_libs[$lib]=1
  else
    waiting+=("$lib")
  fi
done
failed=0
while [ "${#waiting[@]}" -gt 0 ] || [ "${#running[@]}" -gt 0 ]; do
  still=()
  for lib in "${waiting[@]}"; do
    dep="${builds_on[$lib]:-}"
    if [ "$failed" -eq 0 ] && [ "${#running[@]}" -lt "$at_once" ] && { [ -z "$dep" ] || [ -n "${done_libs[$dep]:-}" ]; }; then
      build_one "$lib" &
      running[$!]="$lib"
    elif [ "$failed" -eq 0 ]; then
      still+=("$lib")
    fi
  done
  waiting=("${still[@]}")
  [ "${#running[@]}" -gt 0 ] || break
  finished=""
  if wait -n -p finished; then
    done_libs[${running[$finished]}]=1
  else
    failed=1
  fi
  unset "running[$finished]"
done
[ "$failed" -eq 0 ] && [ "${#waiting[@]}" -eq 0 ] || die "not every library was built (see above and $logs)"
# Nothing may have asked emscripten for a port: those are downloads.
[ ! -e "$EM_CACHE/ports" ] || die "something asked emscripten for a port ($EM_CACHE/ports exists)"
# What a build against these libraries needs from this script, for
# scripts/web.sh to source.
{
  echo "# Written by scripts/web-libs.sh: emscripten's settings for builds against the web libraries."
  printf 'export EM_CACHE=%q\n' "$EM_CACHE"
  echo "export EM_FROZEN_CACHE="
  printf 'export NODE_PATH=%q\n' /usr/share/nodejs
  echo "export NODE_OPTIONS=--no-experimental-fetch"
  printf 'export EM_PKG_CONFIG_PATH=%q\n' "$EM_PKG_CONFIG_PATH"
  printf 'export PKG_CONFIG_LIBDIR=%q\n' "$prefix/lib/pkgconfig"
  printf 'web_libs_prefix=%q\n' "$prefix"
  echo "# Compile and link flags every object of the web build shares with the libraries."
  printf 'web_libs_flags=%q\n' "$em_common"
} >"$deps/env.sh"
echo "web-libs: libraries ready in $prefix ($((SECONDS - start))s); settings in ${deps#"$root/"}/env.sh"
