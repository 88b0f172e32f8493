#!/usr/bin/env bash
# jwg run leaves no tool folder behind (TMPDIR stays empty), keeps it with
# --keep, and kills a hung program at the time limit, with what it started.
#   run_test.sh JWG RUN_DIR WORK SELECTION
set -euo pipefail
jwg=$1 runs=$2 work=$3 sel=$4
rm -rf "$work" && mkdir -p "$work/tmp"
fail() { echo "FAIL: $*" >&2; exit 1; }

TMPDIR=$work/tmp "$jwg" run "$runs/clean.bat" "$sel" > "$work/clean.out" ||
  fail "clean: $(cat "$work/clean.out")"
[ -z "$(ls -A "$work/tmp")" ] || fail "a tool folder was left: $(ls "$work/tmp")"

TMPDIR=$work/tmp "$jwg" run --keep "$work/keep" "$runs/clean.bat" "$sel" > /dev/null
[ -z "$(ls -A "$work/tmp")" ] || fail "--keep made a temporary folder too"
grep -q '^pt 1 1' "$work/keep/JWC_TEMP.TXT" || fail "--keep: no answer kept"
[ -x "$work/keep/prog" ] || fail "--keep: the launcher's folder was not copied"

start=$(date +%s)
TMPDIR=$work/tmp "$jwg" run --timeout 1 "$runs/hang.bat" "$sel" > "$work/hang.out" &&
  fail "a hang passed"
[ $(($(date +%s) - start)) -lt 20 ] || fail "the hang was not killed at 1 s"
grep -q 'killed after the time limit' "$work/hang.out" || fail "$(cat "$work/hang.out")"
! pgrep -f "$work/tmp/.*prog hang" > /dev/null || fail "the hung program still runs"
[ -z "$(ls -A "$work/tmp")" ] || fail "a tool folder was left after the hang"
echo "ok: no tool folder left, --keep kept, the hang killed"
