#!/usr/bin/env bash
# Photographs the running k327.exe dialog (Japanese fonts set up by
# run-gui.sh) and keeps the picture as an artefact of the build:
# ARTEFACTS/k327-dialog.png (the window) and k327-screen.png (the screen).
# Usage (under run-gui.sh): screenshot.sh K327_EXE ARTEFACTS
set -euo pipefail
exe=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$out/screenshot_work
rm -rf "$work" && mkdir -p "$work"
cp "$exe" "$work/k327.exe"
sed 's/$/\r/' "$here/data/smoke.txt" | iconv -f UTF-8 -t CP932 >"$work/JWC_TEMP.TXT"
printf '40\r\n30\r\n1\r\n1\r\n2.5\r\n3\r\n' >"$work/k327.dat"

wine "$work/k327.exe" &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^k327' | head -1)
[ -n "$wid" ] || { echo "FAIL: no window"; kill "$pid"; exit 1; }
sleep 1.5  # let the fonts render
import -window root "$out/k327-screen.png"
eval "$(xdotool getwindowgeometry --shell "$wid")"
/usr/bin/convert "$out/k327-screen.png" \
    -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/k327-dialog.png"
xdotool windowfocus --sync "$wid"
xdotool key Escape
for _ in $(seq 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then kill "$pid"; echo "FAIL: no exit"; exit 1; fi
# The picture must show the dialog, not an empty screen: many colours.
colours=$(/usr/bin/convert "$out/k327-dialog.png" -format '%k' info:)
echo "dialog ${WIDTH}x${HEIGHT} at ${X},${Y}, $colours colours: $out/k327-dialog.png"
[ "$colours" -gt 20 ] || { echo "FAIL: the picture looks empty"; exit 1; }
