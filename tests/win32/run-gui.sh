#!/usr/bin/env bash
# Runs a command against Wine on a virtual X display of its own (Xvfb
# picks a free display number), with the prefix set up for the dialog,
# then waits for Wine to finish before the display goes away.
# The screen's resolution is K327_DPI dots per inch (96 unless set).
# Usage: run-gui.sh COMMAND [ARGS...]   (a .exe is started through wine)
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
k327_wine_setup
# A wineserver left from a run without a display must not serve this one.
wineserver -w || true
k327_wine_dpi "${K327_DPI:-96}"

fdfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fdfile" 2>/dev/null &
xvfb=$!
cleanup() {
    # A dialog left open by a failed test must not keep the run waiting.
    timeout 15 wineserver -w 2>/dev/null || wineserver -k 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -f "$fdfile"
}
trap cleanup EXIT
for _ in $(seq 100); do
    [ -s "$fdfile" ] && break
    sleep 0.1
done
[ -s "$fdfile" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -1 "$fdfile")
export LC_ALL=ja_JP.UTF-8

cmd=("$@")
case "${cmd[0]}" in
    *.exe) cmd=(wine "${cmd[@]}") ;;
esac
"${cmd[@]}"
