#!/usr/bin/env bash
# Which files are exchange files. Every sample and generated file of the
# tree is one (the examples' files in the form the host writes them,
# CP932 with CR LF), and so is a file of bare "x y x y" lines; a letter,
# this README, a CMakeLists.txt, a CSV, Markdown, a shell script and text
# files in UTF-8 and UTF-16 are not. What is not one, dump, svg and check
# refuse (exit 1, why on standard error; --force reads it), and place and
# reemit leave as it was.
# Usage: exchange_file_test.sh JWG WORK SOURCE_DIR [JWGEN]
set -euo pipefail
jwg=$1 work=$2 src=$3 jwgen=${4:-}
rm -rf "$work"
mkdir -p "$work/not" "$work/is"
cd "$work"
cp932() { sed 's/$/\r/' "$1" | iconv -f UTF-8 -t CP932; }

# Not exchange files.
printf 'Dear Sir,\nthis is a letter.\nRegards\n' >not/letter.txt
cp "$src/README.md" "$src/CMakeLists.txt" not/
printf 'name,x,y\nA,1,2\nB,3,4\n' >not/table.csv
printf '| code | meaning |\n|---|---|\n| lg | group |\n| ly | layer |\n' >not/table.md
printf '# Lines\n\n0 0 1 1\n' >not/heading.md
printf '#!/bin/sh\n# draw\nset -e\necho "0 0 1 1"\n' >not/script.sh
printf 'the cat sat down\nand so did we\n' >not/four_words.txt
printf '\xEF\xBB\xBF%s\n' 'これは図面ではありません。' '二行目です。' >not/text_utf8.txt
{ printf '\xFF\xFE'; printf 'これは文章です。\nもう一行。\n' |
    iconv -f UTF-8 -t UTF-16LE; } >not/text_utf16.txt
: >not/empty.txt
printf '\n  \n' >not/blank.txt
printf 'lg0\nly0\n0 0 1 1\x00\x01\x02\n' >not/binary.txt
printf '\xEF\xBB\xBFlg0\nch 0 0 1 0 "\xFF\n' >not/bad_utf8.txt
# Mostly known lines, but more than one in ten that the host never writes.
printf 'lg0\nly0\n0 0 1 1\nsome words here\nmore words\n' >not/share.txt

# Exchange files.
printf '0 0 100 0\n100 0 100 50\n-1.5 2 3E2 4\n' >is/numbers.txt
for f in "$src"/tests/data/*.txt "$src"/tests/data/k327/*.txt \
         "$src"/scripts/demo/JWC_TEMP.TXT; do
  cp "$f" "is/$(basename "$f")"
done
for f in fixture fixture.entall fixture.entallp fixture.overrides \
         fixture.place fixture.place_markers allkinds allkinds.answer; do
  cp "$src/tests/jwg/$f.txt" is/
done
for f in "$src"/tests/examples/*.txt; do
  case $f in
    *.cp932.txt | *.after.txt) cp "$f" "is/example_$(basename "$f")" ;;  # as the host wrote it
    *) cp932 "$f" >"is/example_$(basename "$f")" ;;
  esac
done
if [ -n "$jwgen" ]; then
  for enc in cp932 utf8; do
    for mix in mixed texts; do
      "$jwgen" --mix $mix --count 2000 --encoding $enc \
        -o "is/jwgen_${mix}_$enc.txt" 2>/dev/null
    done
  done
fi

status=0
fail() { echo "FAIL: $*"; status=1; }
for f in is/*; do
  "$jwg" dump "$f" >/dev/null 2>err.txt || fail "dump refuses $f: $(cat err.txt)"
  [ ! -s err.txt ] || fail "dump $f says: $(cat err.txt)"
done
# Every file that is none: dump refuses it and place leaves it as it was;
# on the letter, every command.
for f in not/*; do
  subs="dump place"
  [ "$f" = not/letter.txt ] && subs="dump svg check place reemit"
  for sub in $subs; do
    cp "$f" copy
    rc=0
    "$jwg" $sub copy >out.txt 2>err.txt || rc=$?
    [ "$rc" = 1 ] && cmp -s "$f" copy || fail "$sub $f: exit $rc, or changed"
    grep -q "^jwg $sub: copy: not an exchange file (.*)" err.txt ||
      fail "$sub $f says: $(cat err.txt)"
    [ ! -s out.txt ] || fail "$sub $f printed something"
  done
done
rc=0
"$jwg" dump --force not/letter.txt >/dev/null 2>err.txt || rc=$?
[ "$rc" = 0 ] && grep -q "read all the same (--force)" err.txt ||
  fail "dump --force: exit $rc, $(cat err.txt)"
# Every answer of the tree, k327's and the examples', reads clean as an
# answer: no line the host would misread.
for f in is/fixture.place.txt is/fixture.place_markers.txt is/answer_*.txt \
         is/allkinds.answer.txt is/example_*.expected.txt; do
  rc=0
  "$jwg" check --answer "$f" >out.txt 2>err.txt || rc=$?
  [ "$rc" = 0 ] && grep -q "^every line read$" out.txt ||
    fail "check --answer $f: exit $rc: $(cat out.txt err.txt)"
done
[ "$status" = 0 ] &&
  echo "ok: $(ls is | wc -l) exchange files read, $(ls not | wc -l) other files refused"
exit $status
