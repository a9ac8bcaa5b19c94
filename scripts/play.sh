#!/usr/bin/env bash
# The play command: set-up, then only what the game needs is built (the game
# and the generator, no tests or benchmarks), the resources are generated
# once (again when the generator changes), and the game starts.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
bin="$root/build/bin"
res="$root/build/Resources"   # the game's default resources folder
if [ -f "$root/Classes/main.cpp" ]; then
  # The target "resources" builds the generator and runs it when needed
  # (cmake/GenerateResources.cmake).
  bash "$root/scripts/build.sh" plain zandrel resources
  exec "$bin/zandrel" --resources "$res" "$@"
fi
bash "$root/scripts/build.sh" plain engine-showcase
exec "$bin/engine-showcase" "$@"
