#!/usr/bin/env bash
# Makes the sample selection in both encodings the host writes, CR LF
# after every line: CP932 (a Japanese Windows without the UTF-8 option)
# and UTF-8 with its byte-order mark. Usage: make-sample.sh IN CP932 UTF8
set -euo pipefail
in=$1 cp932=$2 utf8=$3
"$(dirname "$0")/make-bat.sh" "$in" "$cp932"
tmp="$utf8.tmp.$$"
trap 'rm -f "$tmp"' EXIT
{ printf '\357\273\277'; sed 's/\r$//; s/$/\r/' "$in"; } >"$tmp"
mv "$tmp" "$utf8"
