#!/usr/bin/env bash
# The web page's test: build-web/ (scripts/web.sh) played in Debian's
# headless Chromium with touch, driven by playwright-core (pinned in
# tests/web/package-lock.json). Installs what it needs when missing.
#   bash scripts/web-test.sh [--only phone-landscape|phone-portrait|tablet] [--lang CODE]
# Screenshots of every step land in build-web/test-shots/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q 'install ok installed'; then
  echo "web-test: installing chromium"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends chromium >/dev/null
fi
tests="$root/tests/web"
stamp="$tests/node_modules/.lock-stamp"
if [ ! -f "$stamp" ] || ! cmp -s "$tests/package-lock.json" "$stamp"; then
  (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$tests/package-lock.json" "$stamp"
fi
exec node "$tests/play.test.mjs" "$@"
