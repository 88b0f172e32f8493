#!/usr/bin/env bash
# jwg svg's pictures as users see them: rendered by headless Chromium, the
# screenshot holds the expected colours where the picture's own
# coordinates say: the paper in a corner, a line of the selection, the
# ring of an answer mark, and a vertical text's ink in its column (not
# where a horizontal text would go).
#   svg_browser_test.sh JWG WORK NAME=SELECTION=ANSWER...
#   (ANSWER "place": made from SELECTION by jwg place --marker 1)
set -euo pipefail
jwg=$1 work=$2
shift 2
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v chromium > /dev/null || fail "chromium is missing (scripts/install-deps.sh installs it)"
command -v convert > /dev/null || fail "ImageMagick's convert is missing"

# Renders SVG into PNG with a window of exactly the picture's size.
render() {
  local svg=$1 png=$2 w h
  read -r w h < <(sed -n 's/.*<svg [^>]* viewBox="0 0 \([0-9.]*\) \([0-9.]*\)".*/\1 \2/p' "$svg")
  # The picture is width x height px showing its viewBox whole: one unit
  # of the viewBox is one pixel; the window fits it rounded up.
  local ww hh
  ww=$(awk -v v="$w" 'BEGIN { print int(v) + (v > int(v)) }')
  hh=$(awk -v v="$h" 'BEGIN { print int(v) + (v > int(v)) }')
  timeout 120 chromium --headless --no-sandbox --disable-gpu --disable-quic \
    --no-first-run --disable-background-networking --disable-component-update \
    --disable-sync --user-data-dir="$work/profile" --hide-scrollbars \
    --force-device-scale-factor=1 --window-size="$ww,$hh" \
    --screenshot="$png" "file://$svg" > "$work/chromium.log" 2>&1 ||
    fail "chromium failed on $svg: $(tail -3 "$work/chromium.log")"
  [ -s "$png" ] || fail "chromium wrote no screenshot of $svg"
  local size
  size=$(convert "$png" -format '%w %h' info:)
  [ "$size" = "$ww $hh" ] || fail "$png is $size, the window $ww $hh"
}

# Prints "x y r g b" for every pixel of the box from (x0, y0) to (x1, y1),
# rounded outwards and clipped to the picture.
pixels() {
  local png=$1
  awk -v x0="$2" -v y0="$3" -v x1="$4" -v y1="$5" 'BEGIN {
      x0 = int(x0); y0 = int(y0); x1 = int(x1) + 1; y1 = int(y1) + 1
      if (x0 < 0) x0 = 0; if (y0 < 0) y0 = 0
      printf "%dx%d+%d+%d\n", x1 - x0, y1 - y0, x0, y0 }' |
    { read -r geometry; convert "$png" -crop "$geometry" +repage -depth 8 txt:- |
        sed -n 's/^\([0-9]*\),\([0-9]*\): *(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1 \2 \3 \4 \5/p' |
        awk -v ox="${geometry#*+}" '
          BEGIN { split(ox, o, "+") }
          { print $1 + o[1], $2 + o[2], int($3), int($4), int($5) }'; }
}

# Passes when some pixel within 1 px of (x, y) shows the colour #rrggbb
# at least half covering the paper: in each channel it is nearer to the
# colour than half the paper's distance, and 16 more. (A 1 px line on the
# pixel grid's edge covers each of its two pixels half.)
expect_colour() {
  local png=$1 what=$2 x=$3 y=$4 hex=$5
  local r=$((16#${hex:1:2})) g=$((16#${hex:3:2})) b=$((16#${hex:5:2}))
  pixels "$png" "$(awk -v v="$x" 'BEGIN{print v-1}')" \
         "$(awk -v v="$y" 'BEGIN{print v-1}')" \
         "$(awk -v v="$x" 'BEGIN{print v+1}')" \
         "$(awk -v v="$y" 'BEGIN{print v+1}')" > "$work/near.txt"
  awk -v r="$r" -v g="$g" -v b="$b" '
    function abs(v) { return v < 0 ? -v : v }
    # How far past its allowance the pixel is, in its worst channel.
    function over(v, c) { return abs(v - c) - (abs(255 - c) / 2 + 16) }
    { d = over($3, r); if (over($4, g) > d) d = over($4, g)
      if (over($5, b) > d) d = over($5, b)
      if (best == "" || d < best) { best = d; at = $0 } }
    END { print at; exit !(best != "" && best <= 0) }' "$work/near.txt" \
    > "$work/best.txt" ||
    fail "$png: $what at ($x, $y) is not $hex: nearest pixel (x y r g b) $(cat "$work/best.txt")"
}

# The number of pixels in a box that are not paper white.
ink() {
  pixels "$@" | awk '$3 + $4 + $5 < 600 { n++ } END { print n + 0 }'
}

# The value of attribute $2 in the first element of $1 matching $3.
attr() {
  grep -m1 -- "$3" "$1" | sed -n "s/.* $2=\"\\([^\"]*\\)\".*/\\1/p"
}

n=0
for picture in "$@"; do
  IFS== read -r name selection answer <<< "$picture"
  n=$((n + 1))
  dir=$work/$name && mkdir -p "$dir"
  if [ "$answer" = place ]; then
    cp "$selection" "$dir/answer.txt"
    "$jwg" place --marker 1 "$dir/answer.txt" 2> /dev/null
    answer=$dir/answer.txt
  fi
  svg=$dir/$name.svg png=$dir/$name.png
  "$jwg" svg "$selection" --answer "$answer" -o "$svg"
  render "$svg" "$png"

  # The paper, in the margin's corner.
  expect_colour "$png" paper 4 4 "#ffffff"

  # The middle of the selection's first line, in its colour.
  line=$(grep -m1 '<line class="line"' "$svg") || fail "$svg: no line"
  x=$(awk -v a="$(attr "$svg" x1 '<line class="line"')" \
          -v b="$(attr "$svg" x2 '<line class="line"')" 'BEGIN { print (a + b) / 2 }')
  y=$(awk -v a="$(attr "$svg" y1 '<line class="line"')" \
          -v b="$(attr "$svg" y2 '<line class="line"')" 'BEGIN { print (a + b) / 2 }')
  expect_colour "$png" "the line $line" "$x" "$y" "$(attr "$svg" stroke '<line class="line"')"

  # An answer mark: its ring runs from the right end of a diameter to the
  # left; its colour at both ends and at the top and the bottom.
  mark=$(grep -m1 'class="answer mark"' "$svg") || fail "$svg: no answer mark"
  colour=$(sed -n 's/.* stroke="\(#[0-9a-f]*\)".*/\1/p' <<< "$mark")
  while read -r x y; do
    expect_colour "$png" "the answer mark $mark" "$x" "$y" "$colour"
  done < <(sed -n 's/.* d=" *M\([-0-9.]*\) \([-0-9.]*\) A[-0-9. ]* 0 1 0 \([-0-9.]*\) .*/\1 \2 \3/p' <<< "$mark" |
           awk '{ r = ($1 - $3) / 2; cx = $3 + r
                  print $1, $2; print $3, $2; print cx, $2 - r; print cx, $2 + r }')

  # A vertical text standing upright at its place on the page (none in
  # its group turned): ink in its column below its top, none where the
  # same text written across would lie.
  if vertical=$(grep -m1 'writing-mode="tb"' "$svg"); then
    grep -q 'transform=' <<< "$vertical" && fail "$svg: the test wants an upright vertical text"
    x=$(attr "$svg" x 'writing-mode="tb"') y=$(attr "$svg" y 'writing-mode="tb"')
    size=$(attr "$svg" font-size 'writing-mode="tb"')
    length=$(attr "$svg" textLength 'writing-mode="tb"')
    read -r cx0 cx1 cy1 ax1 ay0 < <(awk -v x="$x" -v y="$y" -v s="$size" -v l="$length" \
      'BEGIN { print x - s / 2, x + s / 2, y + l, x + s / 2 + l, y - s }')
    [ "$(ink "$png" "$cx0" "$y" "$cx1" "$cy1")" -gt 0 ] ||
      fail "$svg: no ink in the column of $vertical"
    [ "$(ink "$png" "$(awk -v v="$cx1" 'BEGIN{print v+1}')" "$ay0" "$ax1" \
         "$(awk -v v="$y" 'BEGIN{print v-1}')")" -eq 0 ] ||
      fail "$svg: $vertical is written across, not down"
  fi
done
echo "svg in Chromium: $n pictures, paper, lines, answer marks and vertical texts where expected"
