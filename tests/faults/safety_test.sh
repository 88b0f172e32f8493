#!/usr/bin/env bash
# Names and texts in the exchange file are data, never paths or commands:
# a host's file whose drawing file name, font names, layer names and texts
# name other files ("../x", absolute paths, Windows paths) or carry shell
# syntax is answered by jwg place, dump and reemit, and nothing changes in
# the folder around the tool's folder but the answer itself.
# Usage: safety_test.sh JWG WORK_DIR
set -euo pipefail
jwg=$(realpath "$1")
mkdir -p "$2"
work=$(cd "$2" && pwd)/safety
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

outer=$work/outer
tool=$outer/tool
mkdir -p "$tool" "$outer/sub"
echo "victim" >"$outer/victim.txt"
echo "keep" >"$outer/sub/keep.txt"

shell='$(touch pwned1)`touch pwned2`; touch pwned3 | tee pwned4 > pwned5 & rm -rf ../sub'
host() {
  printf '%s\r\n' \
    "file=../victim.txt" \
    "file=$outer/victim.txt" \
    "file=..\\..\\victim.txt" \
    "file=$shell" \
    "file=C:\\Windows\\win.ini" \
    "lg1" "ly2" \
    "lgn../victim.txt" \
    "lyn $shell" \
    "cn\"\$../victim.txt" \
    "cn\$$shell" \
    "ch 1 2 3 0 \"../../victim.txt" \
    "ch 4 5 3 0 \"$shell" \
    "cs 6 7 3 0 \"$outer/sub/keep.txt" \
    "BL 0 0 1 $shell"
}

# Every file and folder around the tool's folder, with its content.
snapshot() {
  (cd "$outer" && find . -path ./tool/JWC_TEMP.TXT -prune -o -printf '%p %y %m\n' |
     sort && find . -type f ! -path ./tool/JWC_TEMP.TXT -exec md5sum {} + | sort)
}

before=$(snapshot)
for cwd in "$tool" "$outer" "$outer/sub"; do
  host >"$tool/JWC_TEMP.TXT"
  (cd "$cwd" && "$jwg" dump "$tool/JWC_TEMP.TXT" >/dev/null)
  (cd "$cwd" && "$jwg" reemit "$tool/JWC_TEMP.TXT" >/dev/null)
  host >"$tool/JWC_TEMP.TXT"
  (cd "$cwd" && "$jwg" place "$tool/JWC_TEMP.TXT" >/dev/null)
  [ "$(snapshot)" = "$before" ] || {
    diff <(echo "$before") <(snapshot) >&2 || true
    fail "jwg changed something around the tool's folder (run in $cwd)"
  }
done
# The answer holds the three points, whatever the texts said.
[ "$(grep -c '^pt ' "$tool/JWC_TEMP.TXT")" = 3 ] || fail "answer: $(cat "$tool/JWC_TEMP.TXT")"
# The names went through as data: dump shows them unchanged.
host >"$tool/JWC_TEMP.TXT"
dump=$("$jwg" dump "$tool/JWC_TEMP.TXT")
grep -qF '"ZumenFile": "C:\\Windows\\win.ini"' <<<"$dump" ||
  fail "the drawing's file name was not read as text"
echo "safety test: nothing changed outside the answer"
