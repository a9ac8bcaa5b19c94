#!/usr/bin/env bash
# Configures and builds one flavour: "plain" into build/, "sanitize" (address +
# undefined behaviour) into build-sanitize/. Executables land in <dir>/bin/.
# Targets after the flavour build only those (and what they need):
#   build.sh plain zandrel resources
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
flavour="${1:-plain}"
shift || true
targets=()
for target in "$@"; do targets+=(--target "$target"); done
case "$flavour" in
  plain)    dir="$root/build";          extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  sanitize) dir="$root/build-sanitize"; extra=(-DCMAKE_BUILD_TYPE=Debug -DENGINE_SANITIZE=ON) ;;
  *) echo "build.sh: unknown flavour '$flavour' (plain or sanitize)" >&2; exit 2 ;;
esac
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # The cache keys on paths relative to the project root, not on where this
  # clone happens to be, so that clones and CI share their compiles. With
  # debug information the compiler's folder would be hashed too; it is left
  # out (debuggers find the sources relative to the build folder).
  export CCACHE_BASEDIR="$root"
  export CCACHE_NOHASHDIR=true
fi
cmake -S "$root" -B "$dir" -G Ninja "${extra[@]}" "${launcher[@]}" -DWARNINGS_AS_ERRORS="$werror" >/dev/null
cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
