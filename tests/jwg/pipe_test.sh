#!/usr/bin/env bash
# jwg dump streams: the first entities come out while the later ones are
# still to be written, and once the reader of standard output has gone
# (`jwg dump big.txt | head -c 100`) jwg stops at once, without a message,
# with the code a shell gives a program ended by SIGPIPE (141).
# Usage: pipe_test.sh JWG WORK_DIR
set -euo pipefail
jwg=$1
work=$2/pipe
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Some 8 MB of JSON: far more than a pipe and a block of output hold.
awk 'BEGIN { printf "lg0\r\nly0\r\n";
             for (i = 0; i < 20000; i++) printf "ch %d 2 3 0 \"t%d\r\n", i, i }' \
    >"$work/big.txt"
"$jwg" dump "$work/big.txt" >"$work/whole.json"
whole=$(stat -c %s "$work/whole.json")
((whole > 4000000)) || fail "the whole dump is only $whole bytes"

# The reader takes 100 bytes and goes; SIGPIPE ends jwg, or, where it is
# ignored (as some parents leave it), the write error does, quietly.
for sigpipe in default ignored; do
  set +e
  if [ $sigpipe = ignored ]; then trap '' PIPE; fi
  "$jwg" dump "$work/big.txt" 2>"$work/err" | head -c 100 >"$work/head"
  status=${PIPESTATUS[0]}
  trap - PIPE
  set -e
  [ "$status" = 141 ] || fail "SIGPIPE $sigpipe: exit $status, expected 141"
  [ ! -s "$work/err" ] || fail "SIGPIPE $sigpipe: a message: $(cat "$work/err")"
  cmp -s "$work/head" <(head -c 100 "$work/whole.json") ||
      fail "SIGPIPE $sigpipe: the first 100 bytes differ from the whole dump's"
  echo "SIGPIPE $sigpipe: exit 141, nothing on standard error"
done

# A reader that takes 100 bytes and then waits: jwg has written its first
# blocks (what the pipe holds, and one more) and waits to write on, the
# rest not yet produced. Counted by the bytes its writes have passed on.
[ -r /proc/self/io ] || { echo "no /proc/PID/io: the rest is skipped"; exit 0; }
mkfifo "$work/fifo"
"$jwg" dump "$work/big.txt" >"$work/fifo" 2>"$work/err" &
pid=$!
exec 3<"$work/fifo"
head -c 100 <&3 >/dev/null
written=0
for ((i = 0; i < 600 && written == 0; i++)); do  # at most a minute
  written=$(awk '$1 == "wchar:" { print $2 }' "/proc/$pid/io" 2>/dev/null || echo 0)
  ((written > 0)) || sleep 0.1
done
kill -0 "$pid" 2>/dev/null || fail "jwg ended while its output was not read"
((written > 0)) || fail "nothing written after a minute: the output is not streamed"
((written < 1048576)) ||
  fail "$written bytes written before the reader took more than 100"
exec 3<&-  # the reader goes
status=0
wait "$pid" || status=$?
[ "$status" = 141 ] || fail "after the reader went: exit $status, expected 141"
echo "streamed: $written of $whole bytes written while the reader waited; exit 141 once it went"
