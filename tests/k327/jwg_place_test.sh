#!/usr/bin/env bash
# jwg place end to end: the answers it writes for a sample in the host's
# style, and its refusals. Usage: jwg_place_test.sh JWG DATA_DIR
set -euo pipefail
jwg=$1
data=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Expect an exit code from a jwg place call.
expect_exit() {
  local want=$1; shift
  local got=0
  "$jwg" place "$@" >"$tmp/out.log" 2>"$tmp/err.log" || got=$?
  [ "$got" -eq "$want" ] || fail "jwg place $* exited $got, not $want: $(cat "$tmp/err.log")"
}

sample=$data/sample_cp932.txt

# Points, the answer over FILE.
cp "$sample" "$tmp/JWC_TEMP.TXT"
expect_exit 0 "$tmp/JWC_TEMP.TXT"
cmp "$tmp/JWC_TEMP.TXT" "$data/answer_points.txt" || fail "points answer"
# The summary counts what was served and what coincided.
[ "$(cat "$tmp/err.log")" = "4 points placed, 3 duplicate base points skipped (5 texts, 2 dimensions)" ] ||
  fail "summary: $(cat "$tmp/err.log")"

# Markers to OUT; FILE stays as it was.
cp "$sample" "$tmp/in.txt"
expect_exit 0 --marker 1 --scale 2 --color 12 "$tmp/in.txt" -o "$tmp/out.txt"
cmp "$tmp/in.txt" "$sample" || fail "FILE changed although -o was given"
cmp "$tmp/out.txt" "$data/answer_markers.txt" || fail "markers answer"

# --marker -1 ("no marker") draws points, not markers of code 0.
expect_exit 0 --marker -1 "$tmp/in.txt" -o "$tmp/out.txt"
cmp "$tmp/out.txt" "$data/answer_points.txt" || fail "--marker -1"

# Wrong command lines: exit 2, nothing written.
for args in "--marker 7 $tmp/in.txt" "--marker x $tmp/in.txt" \
            "--color 266 $tmp/in.txt" "--color -2 $tmp/in.txt" \
            "--bogus $tmp/in.txt" "" "--scale" "$tmp/in.txt $tmp/in.txt" \
            "--scale 0 $tmp/in.txt" "--scale -2 $tmp/in.txt" \
            "--scale abc $tmp/in.txt"; do
  rm -f "$tmp/out.txt"
  # shellcheck disable=SC2086
  expect_exit 2 -o "$tmp/out.txt" $args
  [ ! -e "$tmp/out.txt" ] || fail "answer written for: $args"
done

# A missing FILE or an unwritable OUT: exit 1, nothing left behind.
expect_exit 1 "$tmp/missing.txt"
[ ! -e "$tmp/missing.txt" ] || fail "missing FILE was created"
expect_exit 1 "$tmp/in.txt" -o "$tmp/no/such/dir/out.txt"

# No settings file beside jwg.
[ ! -e "$(dirname "$jwg")/jwg.dat" ] || fail "a settings file was written"
echo "jwg place: all cases passed"
