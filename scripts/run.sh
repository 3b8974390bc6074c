#!/usr/bin/env bash
# Installs what is needed, builds the game and runs it: in a window where there is a display,
# otherwise headless with the autoplay bot. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh normal
if [ $# -gt 0 ]; then
  exec ./build/app/quizbrawl "$@"
elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/app/quizbrawl
else
  # No display: the bot plays three levels headless and the trace shows what happens.
  prefs="$(mktemp -u "${TMPDIR:-/tmp}/quizbrawl-run.XXXXXX").sqlite"
  status=0
  ./build/app/quizbrawl --headless --autoplay 3 --trace --prefs "$prefs" || status=$?
  rm -f "$prefs" "$prefs"-*
  exit "$status"
fi
