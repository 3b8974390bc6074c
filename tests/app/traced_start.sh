#!/bin/sh
# traced_start.sh QUIZBRAWL DIR: from process start with a fresh saved-state file, 12 s headless
# with the trace on stdout and the development log on stderr. The loading screen loads the game
# scene and finds the eleven contracts in order, the first level is in place before the
# hand-over, the lobby and the top panel open once the 1 s fade-in is over and the screen fades
# out again; stdout holds trace lines only.
set -u
bin=$1
dir=$2
mkdir -p "$dir"
rm -f "$dir"/traced.prefs.sqlite*
"$bin" --headless --seconds 12 --trace --log --prefs "$dir/traced.prefs.sqlite" >"$dir/trace.txt" 2>"$dir/log.txt"
code=$?
failed=0
fail() {
  echo "FAILED: $1"
  failed=1
}
# Each pattern (a fixed string) on a later line than the one before.
in_order() {
  file=$1
  shift
  line=0
  for pattern in "$@"; do
    next=$(awk -v from="$line" -v p="$pattern" 'NR > from && index($0, p) { print NR; exit }' "$file")
    if [ -z "$next" ]; then
      fail "\"$pattern\" not found after line $line of $(basename "$file")"
      return
    fi
    line=$next
  done
}
[ "$code" -eq 0 ] || fail "exit status $code"
bad=$(grep -Ev '^[0-9]+\.[0-9]{3} (state |gui show |gui close |level |answer |hit |money )' "$dir/trace.txt")
[ -z "$bad" ] || fail "not a trace line on stdout: $bad"
in_order "$dir/log.txt" "[MGame] Level 0 in place: Level01" "QueueOnTaskDone SceneLoadingTask" \
  "Found CInput" "Found CGUI" "Found CVibrationsManager" "Found CShadersWarmUpHelper" "Found CQM" \
  "Found CConfig" "Found CData" "Found CCollection" "Found CSound" "Found CRateUs" "Found CGame" \
  "QueueOnTaskDone RegisterManagersTask" "OnQueueComplete" "[GuiManager] Fade in over 1 s" \
  "Show GUI: LobbyScreen with mode Screen" "Show GUI: TopPanel with mode Persistent" \
  "[GuiManager] Fade out over 1 s"
in_order "$dir/trace.txt" "gui show LobbyScreen Screen" "gui show TopPanel Persistent"
# The lobby comes after the fade-in's full second, not before it.
lobby=$(awk '/ gui show LobbyScreen Screen$/ { print $1; exit }' "$dir/trace.txt")
[ -n "$lobby" ] && awk -v t="$lobby" 'BEGIN { exit !(t >= 1.0 && t < 3.0) }' || fail "lobby shown at \"$lobby\" s"
errors=$(grep -F '[Error]' "$dir/log.txt")
[ -z "$errors" ] || fail "errors in the log: $errors"
if [ "$failed" -ne 0 ]; then
  echo "--- stdout"; cat "$dir/trace.txt"; echo "--- stderr"; cat "$dir/log.txt"
  exit 1
fi
echo "traced start in order"
