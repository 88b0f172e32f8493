#!/usr/bin/env bash
# Differential run of two builds of jwg: every answer and dump of the one
# must equal the other's byte for byte, on generated exchange files of
# every entity kind and encoding (CP932, UTF-8 with mark, UTF-16 LE and BE
# with marks). Used while restructuring code that must not change what
# it writes.
# Usage: diff-jwg.sh OLD_JWG NEW_JWG JWGEN [COUNT]
set -euo pipefail
old=$1 new=$2 jwgen=$3 count=${4:-2000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

files=()
for seed in 1 2 3 4 5 6 7; do
  for mix in texts mixed; do
    for enc in cp932 utf8; do
      f=$work/in-$seed-$mix-$enc.txt
      "$jwgen" --seed "$seed" --count "$count" --mix "$mix" --encoding "$enc" \
        -o "$f" 2>/dev/null
      files+=("$f")
    done
    # The UTF-8 file again as UTF-16 with its mark, both byte orders.
    src=$work/in-$seed-$mix-utf8.txt
    for bo in LE BE; do
      f=$work/in-$seed-$mix-utf16$bo.txt
      tail -c +4 "$src" | iconv -f UTF-8 -t UTF-16$bo >"$f.body"
      if [ $bo = LE ]; then printf '\xFF\xFE'; else printf '\xFE\xFF'; fi >"$f"
      cat "$f.body" >>"$f" && rm "$f.body"
      files+=("$f")
    done
  done
done

runs=(
  "place"
  "place --marker 3 --scale 2.5 --color 12"
  "reemit"
  "reemit --curves"
  "reemit --lgrp 3 --lay 10 --col 5 --ltp 2 --wid 3 --tcol 4 --mbs 7"
  "reemit --curves --col 10 --scol 255"
  "dump"
)
n=0
for f in "${files[@]}"; do
  for r in "${runs[@]}"; do
    read -r -a args <<<"$r"
    for which in old new; do
      bin=$old; [ $which = new ] && bin=$new
      cp "$f" "$work/$which.txt"
      if [ "${args[0]}" = dump ]; then
        "$bin" dump "$work/$which.txt" >"$work/$which.out" 2>&1 || true
      else
        "$bin" "${args[@]}" "$work/$which.txt" >"$work/$which.log" 2>&1 || true
        cp "$work/$which.txt" "$work/$which.out"
      fi
    done
    if ! cmp -s "$work/old.out" "$work/new.out"; then
      echo "DIFFERENT: jwg $r $(basename "$f")" >&2
      diff <(od -c "$work/old.out" | head -40) <(od -c "$work/new.out" | head -40) >&2 || true
      exit 1
    fi
    n=$((n + 1))
  done
done
echo "identical: $n runs on ${#files[@]} files"
