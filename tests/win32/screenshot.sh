#!/usr/bin/env bash
# Photographs the running k327.exe dialog (Japanese fonts and the screen's
# resolution set up by run-gui.sh) and keeps the picture as an artefact of
# the build: PICTURE (the window) and, beside it, PICTURE's name with
# -screen (the whole screen).
# Usage (under run-gui.sh): screenshot.sh K327_EXE PICTURE.png
set -euo pipefail
exe=$1 picture=$2
out=$(dirname "$picture")
screen=${picture%.png}-screen.png
here=$(cd "$(dirname "$0")" && pwd)
work=$out/screenshot_work_$(basename "$picture" .png)
rm -rf "$work" && mkdir -p "$work"
cp "$exe" "$work/k327.exe"
sed 's/$/\r/' "$here/data/smoke.txt" | iconv -f UTF-8 -t CP932 >"$work/JWC_TEMP.TXT"
printf '40\r\n30\r\n1\r\n1\r\n2.5\r\n3\r\n' >"$work/k327.dat"

wine "$work/k327.exe" &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^k327' | head -1)
[ -n "$wid" ] || { echo "FAIL: no window"; kill "$pid"; exit 1; }
sleep 1.5  # let the fonts render
import -window root "$screen"
eval "$(xdotool getwindowgeometry --shell "$wid")"
/usr/bin/convert "$screen" \
    -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$picture"
xdotool windowfocus --sync "$wid"
xdotool key Escape
for _ in $(seq 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then kill "$pid"; echo "FAIL: no exit"; exit 1; fi
# The picture must show the dialog, not an empty screen: many colours.
colours=$(/usr/bin/convert "$picture" -format '%k' info:)
echo "dialog ${WIDTH}x${HEIGHT} at ${X},${Y}, $colours colours: $picture"
[ "$colours" -gt 20 ] || { echo "FAIL: the picture looks empty"; exit 1; }
