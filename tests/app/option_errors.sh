#!/bin/sh
# option_errors.sh QUIZBRAWL: each bad command line ends with status 2 and a message that
# names its option, before anything runs.
set -u
bin=$1
failed=0
check() {
  expected=$1
  shift
  "$bin" "$@" >/dev/null 2>option-errors.txt
  code=$?
  if [ "$code" -ne 2 ] || ! grep -qF -- "$expected" option-errors.txt; then
    echo "FAILED: quizbrawl $* -> status $code: $(cat option-errors.txt)"
    failed=1
  fi
}
check "option --dpi" --headless --dpi 1e300
check "option --dpi" --headless --dpi 3.5e38
check "option --dpi" --headless --dpi 1e-300
check "option --seconds" --headless --seconds " 1"
check "option --seconds" --headless --seconds 0x10
check "option --safe-area" --headless --safe-area 0,0,1e39,1
check "option --prefs needs a file path, not the option \"--frames\"" --headless --prefs --frames 3
check "option --check-assets" --check-assets ""
check "option --lang: unknown language \"xx\"" --headless --frames 1 --prefs prefs-option-errors.sqlite --lang xx
check "option --scene: no scene \"nowhere\"" --headless --frames 1 --prefs prefs-option-errors.sqlite --scene nowhere
check "option --screenshot: no folder" --headless --frames 1 --screenshot /nonexistent-qb-folder/shot.png
check "option --shots needs a window" --headless --frames 1 --prefs prefs-option-errors.sqlite --shots shots-option-errors
check "option --bot-input needs pointer or keys" --headless --autoplay 1 --bot-input mouse
[ ! -e ./--frames ] || { echo "FAILED: a file named --frames was made"; failed=1; }
[ "$failed" -eq 0 ] && echo "every bad option named"
