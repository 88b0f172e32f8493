#!/usr/bin/env bash
# Turns the UTF-8 source of the launcher into the file the host reads:
# CP932 with CR LF line ends. Usage: make-bat.sh IN OUT
set -euo pipefail
in=$1 out=$2
tmp="$out.tmp.$$"
trap 'rm -f "$tmp"' EXIT
sed 's/\r$//; s/$/\r/' "$in" | iconv -f UTF-8 -t CP932 >"$tmp"
mv "$tmp" "$out"
