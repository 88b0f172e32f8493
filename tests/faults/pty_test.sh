#!/usr/bin/env bash
# jwg reemit run from a terminal, as a user runs it. Keys typed ahead (an
# arrow key, letters) neither abandon the answer nor get swallowed: the
# shell reads them afterwards. Ctrl-C abandons the answer: the file is as
# it was, no temporary file stays, the exit code is 130.
# Usage: pty_test.sh JWG PTYRUN WORK_DIR
set -euo pipefail
jwg=$1
ptyrun=$2
work=$3/pty
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A drawing whose re-emission takes long enough to be interrupted: many
# texts (every one is polled for at each hundredth entity).
mkdir "$work/big"
awk 'BEGIN { for (i = 0; i < 400000; i++) printf "ch %d 2 3 0 \"t%d\r\n", i, i }' \
    >"$work/big/JWC_TEMP.TXT"
cp "$work/big/JWC_TEMP.TXT" "$work/host.txt"

# Type-ahead: an arrow key and a line, typed before jwg starts reading.
small=$(dirname "$0")/../jwg/fixture.txt
"$jwg" reemit "$small" -o "$work/expected.txt"
"$ptyrun" 0 0 $'\e[Aabc\n' -- bash -c \
    "sleep 0.2; '$jwg' reemit '$small' -o '$work/answer.txt';
     IFS= read -t 10 -r line; printf '%s' \"\$line\" >'$work/typed.txt'" ||
    fail "jwg reemit with keys typed ahead failed"
cmp -s "$work/expected.txt" "$work/answer.txt" ||
    fail "keys typed ahead changed the answer"
[ "$(cat "$work/typed.txt")" = $'\e[Aabc' ] ||
    fail "the typed keys were swallowed: '$(od -c "$work/typed.txt")'"
echo "type-ahead: complete answer, keys left for the shell"

# Ctrl-C (the terminal's interrupt character), typed while jwg works and
# again every 50 ms until it ends.
start=$(date +%s%N)
status=0
"$ptyrun" 150 50 $'\x03' -- "$jwg" reemit "$work/big/JWC_TEMP.TXT" || status=$?
ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$status" = 130 ] || fail "Ctrl-C: exit $status, expected 130 (after $ms ms)"
cmp -s "$work/host.txt" "$work/big/JWC_TEMP.TXT" || fail "Ctrl-C changed the file"
[ "$(ls -A "$work/big")" = JWC_TEMP.TXT ] ||
    fail "Ctrl-C left files behind: $(ls -A "$work/big")"
echo "Ctrl-C: exit 130 after $ms ms, the file as it was, nothing left behind"

# Progress: a dump that runs for more than a second shows its phase and
# percentage on the terminal and erases the line at the end; with standard
# error not a terminal, nothing. The reader of its output waits a moment
# first, so that the dump outlasts a second however fast the build.
"$ptyrun" 0 0 '' -- bash -c "'$jwg' dump '$work/big/JWC_TEMP.TXT' |
    { sleep 1.5; cat >/dev/null; }" \
    >"$work/tty.out" || fail "jwg dump on a terminal failed"
grep -aq 'jwg dump: writing [0-9]*%' "$work/tty.out" ||
  fail "no progress on the terminal: $(head -c 300 "$work/tty.out" | od -c | head)"
tail -c 200 "$work/tty.out" | tr -d ' ' | grep -aq $'\r\r$' ||
  fail "the progress line is not erased: $(tail -c 100 "$work/tty.out" | od -c)"
# Reading is shown by every command that reads an exchange file: the file
# arrives on standard input after a moment, so that the command has run a
# second when it starts to read.
printf 'hd\r\n' >"$work/hd.txt"
while IFS='|' read -r sub args; do
  "$ptyrun" 0 0 '' -- bash -c "{ sleep 1.2; cat '$work/big/JWC_TEMP.TXT'; } |
      '$jwg' $sub $args >'$work/out.bin'" \
      >"$work/tty.out" || fail "jwg $sub on a terminal failed"
  grep -aq "jwg $sub: reading [0-9]*%" "$work/tty.out" ||
    fail "jwg $sub: no reading progress: $(head -c 300 "$work/tty.out" | od -c | head)"
  # Erased (a summary may follow on standard error).
  tr -d ' ' <"$work/tty.out" | grep -aq $'\r\r' ||
    fail "jwg $sub: the progress line is not erased"
done <<EOT
dump|-
reemit|-
place|-
svg|- -o $work/picture.svg
check|-
apply|- $work/hd.txt
EOT
"$jwg" dump "$work/big/JWC_TEMP.TXT" 2>"$work/err.txt" >/dev/null
[ ! -s "$work/err.txt" ] || fail "progress on a file: $(head -c 100 "$work/err.txt" | od -c)"
echo "progress: on the terminal (dump writing; every command reading), erased at the end; none on a file"
