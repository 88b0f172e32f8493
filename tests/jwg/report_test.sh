#!/usr/bin/env bash
# jwg run --report: the page opens in headless Chromium (no network, a
# fresh profile) and shows both pictures: each frame's colour at a known
# point, the selection drawn in the left picture and the new entities'
# highlight only in the right one.
#   report_test.sh JWG LAUNCHER SELECTION WORK
set -euo pipefail
jwg=$1 bat=$2 sel=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v chromium > /dev/null || { echo "chromium is not installed"; exit 77; }

"$jwg" run "$bat" "$sel" --report "$work/report.html" > "$work/run.out" ||
  fail "run: $(cat "$work/run.out")"
grep -q '<figure id="before"><svg' "$work/report.html" || fail "no picture before"
! grep -Eq '(src|href)="(https?:)?//' "$work/report.html" || fail "the page fetches something"

timeout 120 chromium --headless --no-sandbox --disable-gpu --disable-quic \
  --no-first-run --disable-background-networking --disable-component-update \
  --disable-sync --user-data-dir="$work/profile" --hide-scrollbars \
  --screenshot="$work/report.png" --window-size=1200,900 \
  "file://$work/report.html" > "$work/chromium.log" 2>&1 || true
[ -s "$work/report.png" ] || fail "no screenshot: $(tail -5 "$work/chromium.log")"

pixel() { convert "$work/report.png" -crop "1x1+$1+$2" -depth 8 txt:- |
          grep -o '#[0-9A-F]\{6\}' | head -1; }
[ "$(pixel 1 100)" = "#1F6FEB" ] || fail "left frame: $(pixel 1 100)"
[ "$(pixel 601 100)" = "#2DA44E" ] || fail "right frame: $(pixel 601 100)"
count() {  # pixels near the highlight colour in a part of the screenshot
  # (its thin lines are antialiased, hence the wider fuzz)
  convert "$work/report.png" -crop "$1" +repage -fuzz 15% -fill white \
    +opaque '#406000' -fill black -opaque '#406000' -format '%[fx:int(w*h*(1-mean))]' info:
}
nonwhite() {
  convert "$work/report.png" -crop "$1" +repage -fuzz 5% -fill white -opaque white \
    -fill black +opaque white -format '%[fx:int(w*h*(1-mean))]' info:
}
left=592x400+4+4 right=592x400+604+4
[ "$(count $left)" = 0 ] || fail "the highlight in the picture before"
[ "$(count $right)" -gt 0 ] || fail "no highlight in the picture after"
[ "$(nonwhite $left)" -gt 50 ] || fail "the picture before is empty"
echo "ok: both pictures shown ($work/report.png)"
