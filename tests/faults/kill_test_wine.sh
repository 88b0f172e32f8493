#!/usr/bin/env bash
# jwg.exe place, under Wine, killed (SIGKILL) while it writes its answer:
# once its temporary file holds data (it is marked for deletion before the
# first byte), and at half of a whole run. Afterwards the folder holds
# exactly the host's file, untouched or the complete answer, and no
# temporary file.
# Usage: kill_test_wine.sh WINE_RUN JWG_EXE HOSTILEGEN_EXE WORK_DIR
set -euo pipefail
wine_run=$1
jwg=$2
gen=$3
mkdir -p "$4"
work=$(cd "$4" && pwd)/kill_wine
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=answer_outcome.sh
source "$(dirname "$0")/answer_outcome.sh"

bash "$wine_run" "$gen" texts 200000 "$work/host.txt" >/dev/null
mkdir "$work/ref"
cp "$work/host.txt" "$work/ref/JWC_TEMP.TXT"
start=$(date +%s%N)
bash "$wine_run" "$jwg" place "$work/ref/JWC_TEMP.TXT" >/dev/null
run_ms=$(( ($(date +%s%N) - start) / 1000000 ))
echo "a whole run: $run_ms ms"

dir=$work/run
caught=0
for moment in writing writing writing half; do
  rm -rf "$dir"
  mkdir "$dir"
  cp "$work/host.txt" "$dir/JWC_TEMP.TXT"
  bash "$wine_run" "$jwg" place "$dir/JWC_TEMP.TXT" >/dev/null 2>&1 &
  pid=$!
  what="killed at half a run"
  if [ "$moment" = writing ]; then
    what="ended before it was caught writing"
    while kill -0 "$pid" 2>/dev/null; do
      for temp in "$dir"/JWC_TEMP.TXT.tmp*; do
        # -s: bash's own test, quick enough to catch the short write.
        if [ -s "$temp" ] && kill -KILL "$pid" 2>/dev/null; then
          what="killed with part of the answer written"
          caught=$((caught + 1))
          break 2
        fi
      done
    done
  else
    sleep "$((run_ms / 2000)).$(printf '%03d' $((run_ms / 2 % 1000)))"
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
  # Wine's server closes the killed process's files, and so deletes the
  # marked one, once it has noticed the death.
  for _ in $(seq 50); do
    [ "$(ls -A "$dir")" = JWC_TEMP.TXT ] && break
    sleep 0.1
  done
  check_outcome "$what" "$dir" "$work"
done
[ "$caught" -gt 0 ] || fail "never caught jwg.exe while it wrote the answer"
echo "kill test under Wine: all cases passed"
