#!/bin/sh
# bot_buys.sh QUIZBRAWL DIR: eight headless levels with seed 7. Once the money pays for a
# skin the bot opens the collection from the lobby, buys through its buy button and closes
# it: the trace shows the collection open and close, the money drops by the skin's price,
# and the saved state holds a second unlocked skin, selected, and the money the bot reports.
set -u
bin=$1
dir=$2
mkdir -p "$dir"
rm -f "$dir"/buys.sqlite*
"$bin" --headless --autoplay 8 --seed 7 --trace --prefs "$dir/buys.sqlite" >"$dir/trace.txt" 2>&1 || {
  echo "FAILED: exit status $?"; cat "$dir/trace.txt"; exit 1
}
failed=0
fail() {
  echo "FAILED: $1"
  failed=1
}
grep -q ' gui show CollectionScreen ' "$dir/trace.txt" || fail "the collection never opened"
grep -q ' gui close CollectionScreen$' "$dir/trace.txt" || fail "the collection was not closed"
# The money lines around the purchase: the one before the collection opened and the next one.
drop=$(awk '/^[0-9.]+ money / { if (opened) { print before - $3; exit } m = $3 }
            / gui show CollectionScreen / { before = m; opened = 1 }' "$dir/trace.txt")
[ "$drop" = "1000" ] || fail "the purchase took \"$drop\", not the second skin's 1000"
summary=$(tail -n 1 "$dir/trace.txt")
python3 - "$dir/buys.sqlite" "$summary" <<'PY' || failed=1
import json, sqlite3, sys
prefs = dict(sqlite3.connect(sys.argv[1]).execute("SELECT key, value FROM prefs"))
skins = json.loads(prefs["SkinItemsData"])
unlocked = [i for i, s in enumerate(skins) if s["IsUnlocked"]]
problems = []
if len(unlocked) != 2: problems.append("unlocked skins %s" % unlocked)
if prefs["SelectedSkinId"] not in unlocked[1:]: problems.append("selected %s" % prefs["SelectedSkinId"])
if ("money %d," % prefs["Money"]) not in sys.argv[2]: problems.append("stored money %s, bot: %s" % (prefs["Money"], sys.argv[2]))
for p in problems: print("FAILED: " + p)
sys.exit(1 if problems else 0)
PY
if [ "$failed" -ne 0 ]; then
  cat "$dir/trace.txt"
  exit 1
fi
echo "the bot bought a skin"
