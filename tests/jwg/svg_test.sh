#!/usr/bin/env bash
# jwg svg on files of every entity kind: the picture is well-formed XML
# (xmllint, no network), holds one element per entity of each kind that
# jwg check counts, and the answer over it one mark per point it places.
#   svg_test.sh JWG WORK FILE... (an exchange file; "jwgen:ARGS" makes one
#   with the generator, e.g. "jwgen:/path/jwgen --mix mixed --count 500")
set -euo pipefail
jwg=$1 work=$2
shift 2
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

n=0
for source in "$@"; do
  n=$((n + 1))
  dir=$work/$n && mkdir -p "$dir"
  if [[ $source == jwgen:* ]]; then
    ${source#jwgen:} -o "$dir/sel.txt" 2>/dev/null
  else
    cp "$source" "$dir/sel.txt"
  fi
  "$jwg" check "$dir/sel.txt" > "$dir/check.out" || fail "$source: jwg check found problems: $(cat "$dir/check.out")"
  for marker in points 1; do
    cp "$dir/sel.txt" "$dir/ans.txt"
    if [ "$marker" = points ]; then
      "$jwg" place "$dir/ans.txt" > /dev/null
    else
      "$jwg" place --marker "$marker" "$dir/ans.txt" > /dev/null
    fi
    "$jwg" svg "$dir/sel.txt" --answer "$dir/ans.txt" -o "$dir/pic.svg"
    xmllint --noout --nonet "$dir/pic.svg" || fail "$source: not well-formed"

    # One element per entity, kind by kind (the answer's own are marked
    # "answer", so they do not count here).
    while read -r kind count; do
      drawn=$({ grep -o "class=\"$kind\"" "$dir/pic.svg" || true; } | wc -l)
      [ "$drawn" -eq "$count" ] ||
        fail "$source: $count entities of kind $kind, $drawn drawn"
    done < <(sed -n 's/^  \([a-z0-9]*\) *\([0-9]*\)$/\1 \2/p' "$dir/check.out")

    placed=$(grep -c '^pt ' "$dir/ans.txt" || true)
    marks=$({ grep -o 'class="answer \(point\|mark\)"' "$dir/pic.svg" ||
              true; } | wc -l)
    [ "$placed" -gt 0 ] || fail "$source: the answer places no point"
    [ "$marks" -eq "$placed" ] ||
      fail "$source ($marker): $placed points placed, $marks marks drawn"
  done
done
echo "svg: $n files, every kind drawn, one mark per answer point"
