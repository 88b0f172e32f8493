#!/usr/bin/env bash
# Runs an example transformation as the host does: the program beside the
# exchange file in a folder of its own, the file written in CP932 with CR
# LF, the answer read back from it and compared with the expected one.
# Usage: run-example.sh EXE SELECTION EXPECTED WORK [RUNNER] [-- ARG...]
#   SELECTION, EXPECTED: UTF-8 text with LF (EXPECTED "hq" for no answer)
#   RUNNER: a program that runs EXE (scripts/wine-run.sh for a .exe)
set -euo pipefail
exe=$1 selection=$2 expected=$3 work=$4
shift 4
runner=()
if [ $# -gt 0 ] && [ "$1" != -- ]; then runner=("$1"); shift; fi
[ "${1:-}" = -- ] && shift
rm -rf "$work" && mkdir -p "$work"
cp "$exe" "$work/"
cp932() { sed 's/$/\r/' "$1" | iconv -f UTF-8 -t CP932; }
cp932 "$selection" >"$work/JWC_TEMP.TXT"
"${runner[@]}" "$work/$(basename "$exe")" "$@"
if ! cmp -s <(cp932 "$expected") "$work/JWC_TEMP.TXT"; then
    echo "FAIL: $(basename "$exe") $*: the answer differs from $expected"
    diff <(iconv -f CP932 -t UTF-8 "$work/JWC_TEMP.TXT" | tr -d '\r') "$expected" || true
    exit 1
fi
echo "ok: $(basename "$exe") $* answers as $(basename "$expected")"
rm -rf "$work"
