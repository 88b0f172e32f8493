#!/usr/bin/env bash
# jwg place on two extreme exchange files made at test time: 10^7 lines
# (legacy code page) and 200 MiB of long Japanese texts (UTF-8). Each is
# answered in full, with its wall time and peak memory shown; the memory
# must stay within a few times the file's size.
# Usage: hostile_big.sh JWG HOSTILEGEN WORK_DIR
set -euo pipefail
jwg=$1
gen=$2
work=$3/hostile_big
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# case NAME MODE COUNT FIRST_POINT ATTRIBUTE_LINES
run_case() {
  local name=$1 mode=$2 count=$3 first=$4 attrs=$5
  local file=$work/$name.txt out=$work/$name.out
  local texts
  texts=$("$gen" "$mode" "$count" "$file")
  local size
  size=$(stat -c %s "$file")
  /usr/bin/time -f "%e %M" -o "$work/time" "$jwg" place "$file" -o "$out" >/dev/null
  rm -f "$file"
  local seconds kb
  read -r seconds kb <"$work/time"
  echo "$name: $((size / 1048576)) MiB, $texts texts: ${seconds} s, peak $((kb / 1024)) MiB"
  [ "$(wc -l <"$out")" -eq $((texts + attrs)) ] || fail "$name: $(wc -l <"$out") answer lines"
  grep -qx -m1 "$first" "$out" || fail "$name: no line '$first'"
  [ $((kb * 1024)) -le $((size * 5 + 64 * 1048576)) ] ||
    fail "$name: peak memory $((kb / 1024)) MiB for a $((size / 1048576)) MiB file"
  rm -f "$out"
}

# Attribute lines of the answer: lg, ly, lc, pn, lt, and lw where the
# host's file had a width line.
run_case "ten-million-lines" lines 10000000 $'pt 99 5\r' 6
run_case "200-MiB" bytes 200 $'pt 0 7\r' 5
echo "hostile big files: all cases passed"
