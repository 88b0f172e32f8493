#!/usr/bin/env bash
# jwg's commands end to end under Valgrind's memcheck: no invalid access,
# no uninitialised value, no leak; and the answers as without it.
# Usage: valgrind_jwg.sh VALGRIND SUPPRESSIONS JWG K327_DATA JWG_DATA WORK_DIR
set -euo pipefail
valgrind=$1
supp=$2
jwg=$3
k327data=$4
jwgdata=$5
work=$6/valgrind_jwg
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# jwg's heap may be mimalloc's (Linux release builds): Valgrind replaces
# its functions as it does the C library's, so that leaks stay visible.
vg() {
  "$valgrind" -q --error-exitcode=99 --leak-check=full \
    --soname-synonyms=somalloc=libmimalloc.so* \
    --suppressions="$supp" "$jwg" "$@" >/dev/null ||
    fail "jwg $* under valgrind: exit $?"
}

cp "$k327data/sample_cp932.txt" "$work/JWC_TEMP.TXT"
vg place "$work/JWC_TEMP.TXT"
cmp "$work/JWC_TEMP.TXT" "$k327data/answer_points.txt" || fail "place"
vg place --marker 1 --scale 2 --color 12 "$k327data/sample_cp932.txt" -o "$work/m.txt"
cmp "$work/m.txt" "$k327data/answer_markers.txt" || fail "place --marker"
vg reemit --curves "$jwgdata/fixture.txt" -o "$work/r.txt"
cmp "$work/r.txt" "$jwgdata/fixture.entallp.txt" || fail "reemit"
vg dump "$jwgdata/fixture.txt"
echo "jwg under valgrind: clean"
