#!/usr/bin/env bash
# Installs every Debian package the project needs, and the generator's npm
# inputs. Idempotent and quick when everything is already there.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$root/scripts/apt-packages.txt")
missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
# Node.js may come from another packager than Debian: ask for the command.
if ! command -v npm >/dev/null; then missing+=(nodejs npm); fi
if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The generator's artwork and names come from npm, pinned by the lock file.
gen="$root/tools/assetgen"
if [ -f "$gen/package-lock.json" ]; then
  stamp="$gen/node_modules/.lock-stamp"
  if [ ! -f "$stamp" ] || ! cmp -s "$gen/package-lock.json" "$stamp"; then
    echo "setup: installing the generator's npm inputs"
    (cd "$gen" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$gen/package-lock.json" "$stamp"
  fi
fi
