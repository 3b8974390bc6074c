#!/usr/bin/env bash
# Installs what is needed, builds the game and runs it: in a window where there is a display,
# otherwise headless with the autoplay bot. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh normal
# Until the game's own scenes land, the showcase scene is what there is to see.
if [ $# -gt 0 ]; then
  exec ./build/app/quizbrawl "$@"
elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/app/quizbrawl --scene showcase
else
  exec ./build/app/quizbrawl --headless --scene showcase --seconds 5
fi
