#!/usr/bin/env bash
# Installs the build into a temporary prefix and builds the Debian package,
# unpacks it into a temporary root, and checks both the same way: the files
# are where desktops look for them, the desktop entry and the metadata
# validate, and the program started from there finds its resources on its
# own (`--headless --after 5`, no --resources). The small test tree stands in
# for the full one.
#
#   install_test.sh BUILD_DIR TEST_RESOURCES
set -euo pipefail
build="$1"
export ZANDREL_INSTALL_RESOURCES="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/zandrel-install-XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

# check ROOT_PREFIX: the installed layout under one prefix.
check() {
  local prefix="$1"
  for f in bin/zandrel bin/zandrel-levelcheck \
           share/applications/org.zandrel.Zandrel.desktop \
           share/metainfo/org.zandrel.Zandrel.metainfo.xml \
           share/zandrel/Resources/ui-1024X768/maps/Description.csv \
           share/zandrel/Resources/ui-2048X1536 \
           share/zandrel/Resources/CREDITS.txt; do
    [ -e "$prefix/$f" ] || fail "$prefix/$f is missing"
  done
  for n in 16 24 32 48 64 128 256 512; do
    [ -s "$prefix/share/icons/hicolor/${n}x${n}/apps/zandrel.png" ] || fail "no ${n}x${n} icon under $prefix"
  done
  [ ! -e "$prefix/share/zandrel/Resources/.complete" ] || fail "the build's stamp was installed"
  desktop-file-validate "$prefix/share/applications/org.zandrel.Zandrel.desktop" || fail "the desktop entry does not validate"
  appstreamcli validate --no-net "$prefix/share/metainfo/org.zandrel.Zandrel.metainfo.xml" >/dev/null ||
    fail "the AppStream metadata does not validate"
  # Started from its installed place with a fresh home: no --resources.
  local home="$work/home-${prefix//\//_}"
  mkdir -p "$home"
  (cd "$work" && HOME="$home" XDG_DATA_HOME="$home/data" SDL_AUDIODRIVER=dummy \
     "$prefix/bin/zandrel" --headless --after 5 >"$work/out" 2>"$work/err") ||
    { cat "$work/err" >&2; fail "$prefix/bin/zandrel --headless --after 5 failed"; }
  grep -q "no resources folder" "$work/err" && fail "the installed program did not find its resources"
  "$prefix/bin/zandrel-levelcheck" "$prefix/share/zandrel/Resources/ui-1024X768/maps/L01" >/dev/null ||
    fail "the installed level checker refuses the installed level L01"
  return 0
}

echo "== cmake --install into a temporary prefix"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
check "$work/prefix"
# Without its resources the installed program says where it looked.
mv "$work/prefix/share/zandrel/Resources" "$work/moved"
if HOME="$work" "$work/prefix/bin/zandrel" --headless --after 1 >/dev/null 2>"$work/err"; then
  fail "the installed program ran without its resources"
fi
grep -q "no resources folder at '$work/prefix/Resources'" "$work/err" || { cat "$work/err" >&2; fail "unclear message"; }

echo "== the Debian package"
(cd "$work" && cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" >/dev/null)
deb="$(ls "$work"/pkg/zandrel_*.deb)"
# (Read whole first: grep -q stopping early would break the pipe under pipefail.)
info="$(dpkg-deb -I "$deb")"
grep -q "Depends: .*libsdl2" <<<"$info" || fail "the package does not depend on SDL2"
dpkg-deb -x "$deb" "$work/root"
check "$work/root/usr"
# The package holds exactly the installed files.
(cd "$work/prefix" && mv "$work/moved" share/zandrel/Resources && find . -type f | sort) >"$work/installed"
(cd "$work/root/usr" && find . -type f | sort) >"$work/packaged"
diff -u "$work/installed" "$work/packaged" >&2 || fail "the package and the install differ"
echo "install test: passed"
