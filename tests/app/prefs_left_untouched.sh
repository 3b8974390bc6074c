#!/bin/sh
# prefs_left_untouched.sh QUIZBRAWL FOLDER: another program's SQLite file given as --prefs is
# refused with exit status 1 and a message naming it, and is left exactly as it was.
set -u
bin=$1
dir=$2
rm -rf "$dir" && mkdir -p "$dir" || exit 1
file="$dir/foreign.sqlite"
python3 - "$file" <<'PY' || exit 1
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE songs (title TEXT)")
db.execute("INSERT INTO songs VALUES ('a')")
db.commit()
db.close()
PY
before=$(cksum "$file")
"$bin" --headless --frames 1 --prefs "$file" 2>"$dir/stderr.txt"
code=$?
cat "$dir/stderr.txt"
[ "$code" -eq 1 ] || { echo "exit status $code, not 1"; exit 1; }
grep -q "$file" "$dir/stderr.txt" || { echo "the message does not name the file"; exit 1; }
[ "$(cksum "$file")" = "$before" ] || { echo "the file was changed"; exit 1; }
for side in "$file-wal" "$file-shm" "$file-journal"; do
  [ ! -e "$side" ] || { echo "$side was created"; exit 1; }
done
echo "refused and untouched"
