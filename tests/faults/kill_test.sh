#!/usr/bin/env bash
# jwg place killed (SIGKILL) while it answers a large exchange file: at
# fractions of a whole run, and while it writes the answer (the new file
# open and empty, and holding every byte). Afterwards the folder holds
# exactly the host's file, either untouched or the complete answer: never
# a part of it, never a temporary file.
# Usage: kill_test.sh JWG JWGEN KILLAT WORK_DIR
set -euo pipefail
jwg=$1
jwgen=$2
killat=$3
work=$4/kill
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=answer_outcome.sh
source "$(dirname "$0")/answer_outcome.sh"

"$jwgen" --count 1000000 --mix texts -o "$work/host.txt" 2>/dev/null

# The complete answer, and how long a whole run takes.
mkdir "$work/ref"
cp "$work/host.txt" "$work/ref/JWC_TEMP.TXT"
start=$(date +%s%N)
"$jwg" place "$work/ref/JWC_TEMP.TXT" >/dev/null
run_ms=$(( ($(date +%s%N) - start) / 1000000 ))
answer_bytes=$(stat -c %s "$work/ref/JWC_TEMP.TXT")
echo "a whole run: $run_ms ms, $(stat -c %s "$work/host.txt") bytes in," \
     "$answer_bytes bytes out"

dir=$work/run
killed_writing=0
for moment in "--ms $((run_ms / 5))" "--ms $((run_ms / 2))" \
              "--ms $((run_ms * 4 / 5))" "--bytes 0" "--bytes $answer_bytes"; do
  rm -rf "$dir"
  mkdir "$dir"
  cp "$work/host.txt" "$dir/JWC_TEMP.TXT"
  case $moment in --bytes*) moment="$moment $dir" ;; esac
  status=0
  # shellcheck disable=SC2086
  what=$("$killat" $moment -- "$jwg" place "$dir/JWC_TEMP.TXT" 2>&1 >/dev/null) ||
    status=$?
  [ "$status" -eq 0 ] || [ "$status" -eq 3 ] || fail "killat $moment: $status"
  if [ "$status" -eq 0 ] && [[ $moment == --bytes* ]]; then
    killed_writing=$((killed_writing + 1))
  fi
  check_outcome "$what" "$dir" "$work"
done
[ "$killed_writing" -gt 0 ] || fail "never caught jwg while it wrote the answer"
echo "kill test: all cases passed"
