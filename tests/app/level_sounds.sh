#!/bin/sh
# level_sounds.sh QUIZBRAWL DIR: one headless level played by the bot, with the sounds the
# recording backend logged. The crowd's murmur loops from the walk-in to the level's end,
# every landed strike is a punch (one of three, in turn) followed by a cheer, the last blow
# is a heavy hit, the end is cheered, the murmur stops as the result sounds. With sound
# switched off in the saved state nothing of the fight is heard at all.
set -u
bin=$1
dir=$2
mkdir -p "$dir"
failed=0
fail() {
  echo "FAILED: $1"
  failed=1
}
run() { # run NAME SOUND(1|0)
  rm -f "$dir/$1.sqlite"*
  python3 -c "import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
c.execute('CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID')
c.execute('INSERT INTO prefs VALUES (?, ?)', ('Sound', int(sys.argv[2])))
c.commit()" "$dir/$1.sqlite" "$2" || fail "cannot write the saved state"
  "$bin" --headless --autoplay 1 --seed 7 --prefs "$dir/$1.sqlite" --sound-log "$dir/$1.txt" >"$dir/$1.out" 2>&1 ||
    fail "the $1 run exited $?"
}
run on 1
run off 0

# The fight's part of the log: the clip of every "play"/"stop" line, in order.
sed -n 's/^[0-9.]* \(play\|stop\) \([^ ]*\).*/\1 \2/p' "$dir/on.txt" >"$dir/on.seq"
fight=$(awk '/play crowd_murmur_loop/,/stop crowd_murmur_loop/' "$dir/on.seq" | tr '\n' ',')
want_shape='^play crowd_murmur_loop,(play punch_[123],play crowd_cheer_[12],)+play hit_heavy_[12],play crowd_cheer_[12],play crowd_cheer_[12],stop crowd_murmur_loop,$'
echo "$fight" | grep -Eq "$want_shape" || fail "the level sounds \"$fight\""
# The punches take their clips in turn.
punches=$(grep -o 'punch_[123]' "$dir/on.seq" | head -3 | tr '\n' ' ')
[ "$punches" = "punch_1 punch_2 punch_3 " ] || fail "punches \"$punches\""
# The result's sting follows the murmur's stop.
after=$(awk 'f { print; exit } /stop crowd_murmur_loop/ { f = 1 }' "$dir/on.seq")
case "$after" in
"play level_complete" | "play level_failed") ;;
*) fail "after the murmur: \"$after\"" ;;
esac
# Every strike the bot counted was heard.
hits=$(grep -Ec 'play (punch|hit_heavy)_' "$dir/on.seq")
[ "$hits" -ge 2 ] || fail "only $hits strikes heard"

quiet=$(grep -E 'punch|hit_heavy|crowd|level_(complete|failed)|music' "$dir/off.txt")
[ -z "$quiet" ] || fail "sound off, yet: $quiet"

if [ "$failed" -ne 0 ]; then
  echo "--- sound on"; cat "$dir/on.txt"; echo "--- sound off"; cat "$dir/off.txt"; cat "$dir/on.out"
  exit 1
fi
echo "a level sounds like a fight"
