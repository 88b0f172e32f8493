#!/usr/bin/env bash
# Runs a command against Wine under a fresh virtual X display of its own
# (Xvfb on a free display number), with the prefix set up for the dialog.
# Usage: run-gui.sh COMMAND [ARGS...]   (a .exe is started through wine)
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
k327_wine_setup
# A wineserver left from a run without a display must not serve this one.
wineserver -w || true
cmd=("$@")
case "${cmd[0]}" in
    *.exe) cmd=(wine "${cmd[@]}") ;;
esac
export LC_ALL=ja_JP.UTF-8
set +e
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
    bash -c '"$@"; rc=$?; wineserver -w; exit $rc' _ "${cmd[@]}"
rc=$?
exit $rc
