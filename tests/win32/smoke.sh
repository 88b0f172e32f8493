#!/usr/bin/env bash
# Starts the real k327.exe on a CP932 exchange file (ANSI code page 932),
# presses Return or Esc with xdotool and checks what it leaves behind:
# after Return the answer byte for byte as `jwg place` of the Linux build
# gives it, after Esc the untouched file.
# The last run goes through the launcher k327.bat, as the host starts it:
# the batch file must end only after k327.exe has answered.
# Usage (under run-gui.sh): smoke.sh K327_EXE K327_BAT WORK_DIR
set -euo pipefail
exe=$1 bat=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
jwg=${K327_LINUX_JWG:-}
for cand in "$root/build/linux-release/jwg/jwg" "$root/build/linux-debug/jwg/jwg"; do
    [ -z "$jwg" ] && [ -x "$cand" ] && jwg=$cand
done
if [ -z "$jwg" ]; then
    echo "SKIP: no Linux jwg (build the linux-release preset first)"
    exit 77
fi

rm -rf "$work" && mkdir -p "$work/tool" "$work/elsewhere"
cp "$exe" "$work/tool/k327.exe"
cp "$bat" "$work/tool/k327.bat"
sed 's/$/\r/' "$here/data/smoke.txt" | iconv -f UTF-8 -t CP932 >"$work/host.txt"
title='^k327'

# Runs k327.exe from another folder (or the launcher in the tool's folder,
# with "bat"), sends one key to its window, waits for the end and checks
# the exit code.
run_with_key() {
    local key=$1 how=${2:-exe}
    if [ "$how" = bat ]; then
        (cd "$work/tool" && exec wine cmd /c k327.bat) &
    else
        (cd "$work/elsewhere" && exec wine "$work/tool/k327.exe") &
    fi
    local pid=$!
    local wid
    wid=$(timeout 60 xdotool search --sync --onlyvisible --name "$title" | head -1)
    [ -n "$wid" ] || { echo "FAIL: no window"; kill "$pid"; return 1; }
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "FAIL: the $how ended before the dialog was answered"
        return 1
    fi
    xdotool windowfocus --sync "$wid"
    sleep 0.3
    xdotool key "$key"
    local rc=0 waited=0
    while kill -0 "$pid" 2>/dev/null; do
        sleep 0.2
        waited=$((waited + 1))
        if [ "$waited" -gt 150 ]; then
            echo "FAIL: k327.exe still runs 30 s after $key"
            kill "$pid"
            return 1
        fi
    done
    wait "$pid" || rc=$?
    [ "$rc" -eq 0 ] || { echo "FAIL: exit code $rc after $key"; return 1; }
}

check_ok() {  # NAME exe|bat SETTINGS JWG-OPTIONS...
    local name=$1 how=$2 settings=$3
    shift 3
    cp "$work/host.txt" "$work/tool/JWC_TEMP.TXT"
    rm -f "$work/tool/k327.dat"
    [ -n "$settings" ] && printf '%b' "$settings" >"$work/tool/k327.dat"
    run_with_key Return "$how"
    cp "$work/host.txt" "$work/expected-$name.txt"
    "$jwg" place "$@" "$work/expected-$name.txt"
    if ! cmp "$work/tool/JWC_TEMP.TXT" "$work/expected-$name.txt"; then
        echo "FAIL ($name): answer differs from jwg place $*"
        diff <(iconv -f CP932 -t UTF-8 "$work/tool/JWC_TEMP.TXT") \
             <(iconv -f CP932 -t UTF-8 "$work/expected-$name.txt") || true
        return 1
    fi
    [ -s "$work/tool/k327.dat" ] || { echo "FAIL ($name): no settings"; return 1; }
    echo "ok: $name"
}

check_ok points exe ""
check_ok markers exe '50\r\n50\r\n1\r\n3\r\n2.5\r\n12\r\n' \
    --marker 3 --scale 2.5 --color 12
check_ok launcher bat '70\r\n60\r\n1\r\n6\r\n0.5\r\n0\r\n' \
    --marker 6 --scale 0.5

# Esc: neither the exchange file nor the settings file changes.
cp "$work/host.txt" "$work/tool/JWC_TEMP.TXT"
cp "$work/tool/k327.dat" "$work/settings-before"
run_with_key Escape
cmp "$work/tool/JWC_TEMP.TXT" "$work/host.txt" ||
    { echo "FAIL (Esc): the exchange file changed"; exit 1; }
cmp "$work/tool/k327.dat" "$work/settings-before" ||
    { echo "FAIL (Esc): the settings file changed"; exit 1; }
echo "ok: Esc"
