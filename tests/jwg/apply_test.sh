#!/usr/bin/env bash
# jwg apply on whole answers of the tool and the library:
#  - k327's answer (jwg place) adds exactly one point per served base point,
#    on the drawing's current layer group and layer, and keeps the rest;
#  - an answer that deletes the selection (hd) and sends it back whole
#    (reemit) gives back the selection's entities;
#  - --svg draws AFTER with the new entities highlighted.
#   apply_test.sh JWG WORK SELECTION...
set -euo pipefail
jwg=$1 work=$2
shift 2
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
entities() { "$jwg" dump "$1" | sed -n '/"entities"/,$p'; }
field() { "$jwg" dump "$1" | sed -n "s/^  \"$2\": \\(.*\\),\$/\\1/p"; }

n=0
for sel in "$@"; do
  n=$((n + 1)) && d=$work/$n && mkdir -p "$d"
  cp "$sel" "$d/sel.txt"
  "$jwg" place "$d/sel.txt" -o "$d/ans.txt" 2> "$d/place.err"
  placed=$(sed -n 's/^\([0-9]*\) points\{0,1\} placed.*/\1/p' "$d/place.err")
  "$jwg" apply "$d/sel.txt" "$d/ans.txt" -o "$d/after.txt" --svg "$d/after.svg" \
    2> "$d/apply.err" || fail "$sel: apply: $(cat "$d/apply.err")"
  grep -qx "added $placed (point $placed)" "$d/apply.err" ||
    [ "$placed" = 0 ] || fail "$sel: expected $placed points: $(cat "$d/apply.err")"
  # The kept entities exactly as the selection's, the points after them,
  # each on the current layer group and layer.
  head -c "$(stat -c%s "$d/sel.txt")" "$d/after.txt" | cmp -s - "$d/sel.txt" ||
    [ "$(tail -c1 "$d/sel.txt" | od -An -c | tr -d ' ')" != '\n' ] ||
    fail "$sel: AFTER does not begin with the selection's bytes"
  grp=$(field "$d/sel.txt" CurLGrp) lay=$(field "$d/sel.txt" CurLay)
  kept=$(entities "$d/sel.txt" | grep -c '"kind"' || true)
  new=$(entities "$d/after.txt" | grep '"kind"' | tail -n +$((kept + 1)))
  [ "$(grep -c '"kind": "point"' <<< "$new" || true)" = "$placed" ] ||
    fail "$sel: the new entities are not $placed points"
  if grep '"kind"' <<< "$new" | grep -v "\"LGrp\": $grp, \"Lay\": $lay," > /dev/null; then
    fail "$sel: a point not on layer $grp-$lay"
  fi
  [ "$(grep -c '<' "$d/after.svg")" -gt 2 ] || fail "$sel: no picture"

  # hd, then the selection re-sent: its entities again (on selections
  # without curves and blocks, which the re-emitters send otherwise).
  grep -aq -e '^pl' -e '^BL' "$d/sel.txt" && continue
  "$jwg" reemit --curves "$d/sel.txt" -o "$d/re.txt"
  { cat "$d/re.txt"; printf 'hd\r\n'; } > "$d/hd_re.txt"
  "$jwg" apply "$d/sel.txt" "$d/hd_re.txt" -o "$d/back.txt" 2> "$d/back.err" ||
    fail "$sel: apply hd + reemit: $(cat "$d/back.err")"
  diff <(entities "$d/sel.txt" | sed 's/"EntNo": {[^}]*}, //; s/"IPNo": [0-9]*, //') \
       <(entities "$d/back.txt" | sed 's/"EntNo": {[^}]*}, //; s/"IPNo": [0-9]*, //') > "$d/back.diff" ||
    fail "$sel: hd + reemit does not give back the selection: $(head "$d/back.diff")"
done
echo "apply: ${n} selections"
