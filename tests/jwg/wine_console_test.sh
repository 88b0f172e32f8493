#!/usr/bin/env bash
# jwg.exe on a console under Wine: started on a terminal (script(1) gives
# it one), Wine hands it console handles, and what it writes must reach the
# terminal as the characters it meant. Bytes written to a console handle
# would be read in the console's code page (932 here) and come out garbled;
# jwg.exe writes through the console's UTF-16 interface instead.
# Usage: wine_console_test.sh WINE_RUN JWG_EXE WORK_DIR
set -euo pipefail
wine_run=$1 jwg=$2 work=$3/wine_console
rm -rf "$work"
mkdir -p "$work"
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v script >/dev/null || { echo "no script(1): skipped"; exit 77; }

# A message naming a Japanese file, and dump's Japanese text, on the console.
printf 'lg0\r\nly0\r\nch 10 20 5 0 "\x90\x7d\x96\xca\r\n' >図面.txt  # "図面" in CP932
script -qec "bash '$wine_run' '$jwg' dump 無い図面.txt" /dev/null >console.out || true
grep -q "jwg dump: 無い図面.txt: " console.out ||
  fail "the message on the console: $(cat -v console.out)"
script -qec "bash '$wine_run' '$jwg' dump 図面.txt" /dev/null >console.out || true
grep -q '"st": "図面"' console.out ||
  fail "dump's text on the console: $(grep '"st"' console.out | cat -v)"
echo "jwg.exe on a Wine console: Japanese names and texts shown as meant"
