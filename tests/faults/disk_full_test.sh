#!/usr/bin/env bash
# jwg place on a full disk: a small tmpfs mounted for the test (in a mount
# namespace of its own, so that nothing stays mounted), filled to the last
# byte. The answer is complete or absent, never partial; no temporary file
# stays; jwg exits 0 or, when nothing could be written, 1.
# Usage: disk_full_test.sh JWG HOSTILEGEN WORK_DIR
# Skips (77) where no tmpfs can be mounted.
set -euo pipefail
jwg=$1
gen=$2
work=$3/disk_full

if [ "${K327_IN_NAMESPACE:-}" != 1 ]; then
  rm -rf "$work"
  mkdir -p "$work"
  trap 'rm -rf "$work"' EXIT
  export K327_IN_NAMESPACE=1
  # Root mounts in a private namespace; others as root of a user namespace.
  for ns in "unshare -m" "unshare -rm"; do
    if $ns sh -c "mount -t tmpfs -o size=64k tmpfs '$work'" 2>/dev/null; then
      $ns bash "$0" "$@"
      exit
    fi
  done
  echo "no tmpfs can be mounted here: skipped"
  exit 77
fi

fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$work/in" "$work/full"
"$gen" lines 200000 "$work/in/host.txt" >/dev/null
cp "$work/in/host.txt" "$work/in/JWC_TEMP.TXT"
"$jwg" place "$work/in/JWC_TEMP.TXT" >/dev/null
mv "$work/in/JWC_TEMP.TXT" "$work/in/answer.txt"
host_kb=$(( $(stat -c %s "$work/in/host.txt") / 1024 + 1 ))
answer_kb=$(( $(stat -c %s "$work/in/answer.txt") / 1024 + 1 ))
[ "$answer_kb" -lt "$host_kb" ] || fail "the answer should be the smaller"

full=$work/full
mount -t tmpfs -o size=$((host_kb + 64))k tmpfs "$full"
trap 'umount "$full"' EXIT
# Fills the disk to the last byte.
fill() { dd if=/dev/zero of="$full/filler" bs=4k 2>/dev/null || true; }

# Runs jwg place with ARGS; checks its exit code and that the disk holds
# no file but the filler and the answer.   expect EXIT ARGS...
expect() {
  local want_exit=$1; shift
  local got=0
  "$jwg" place "$@" >/dev/null 2>"$work/in/err" || got=$?
  [ "$got" -eq "$want_exit" ] || fail "jwg place $*: exit $got: $(cat "$work/in/err")"
  local extra
  extra=$(ls -A "$full" | grep -v -x -e filler -e JWC_TEMP.TXT -e out.txt || true)
  [ -z "$extra" ] || fail "left behind: $extra"
}

# The host's file on the full disk: no new file fits beside it, so the
# answer goes into the host's file in place, which the answer fits.
cp "$work/in/host.txt" "$full/JWC_TEMP.TXT"
fill
expect 0 "$full/JWC_TEMP.TXT"
cmp "$full/JWC_TEMP.TXT" "$work/in/answer.txt" || fail "answer in place"
echo "host's file on a full disk: the complete answer, in place"
rm -f "$full/filler" "$full/JWC_TEMP.TXT"

# A new answer file (-o) on the full disk: nothing can be written.
fill
expect 1 "$work/in/host.txt" -o "$full/out.txt"
[ ! -e "$full/out.txt" ] || fail "a partial answer was left"
echo "new answer file on a full disk: absent, exit 1"

# An old answer file there (one page, less than the answer): the old
# content must not pass for the answer.
rm -f "$full/filler"
printf 'hq\r\n' >"$full/out.txt"
fill
expect 1 "$work/in/host.txt" -o "$full/out.txt"
[ ! -e "$full/out.txt" ] || fail "the old answer file was left"
echo "old answer file on a full disk: deleted, exit 1"
rm -f "$full/filler"

# jwg reemit over the user's own file (no -o), with an answer longer than
# the file: neither a new file nor the answer in place fits. The library
# then deletes the file; jwg must put the drawing back as it was, from
# the bytes it reads again just before writing in place (it let go of
# those it decoded). A file with a second name is never replaced, only
# written in place: both names must show the drawing again.
for i in $(seq 300); do printf 'ci 1e9 1e9 1e9\r\n'; done >"$work/in/drawing.txt"
for names in drawing.txt "drawing.txt drawing2.txt"; do
  cp "$work/in/drawing.txt" "$full/drawing.txt"
  [ "$names" = drawing.txt ] || ln "$full/drawing.txt" "$full/drawing2.txt"
  fill
  got=0
  "$jwg" reemit "$full/drawing.txt" >/dev/null 2>"$work/in/err" || got=$?
  [ "$got" -eq 1 ] || fail "jwg reemit in place on a full disk ($names): exit $got"
  grep -q "the file is as it was" "$work/in/err" ||
    fail "($names) $(cat "$work/in/err")"
  for name in $names; do
    cmp "$full/$name" "$work/in/drawing.txt" || fail "$name was not put back"
  done
  extra=$(ls -A "$full" | grep -v -x -e filler -e drawing.txt -e drawing2.txt || true)
  [ -z "$extra" ] || fail "left behind: $extra"
  echo "jwg reemit over its own file ($names) on a full disk: as it was, exit 1"
  rm -f "$full/filler" "$full/drawing.txt" "$full/drawing2.txt"
done

# Without /proc no unnamed file can be given a name: the answer goes
# through a named temporary file instead. (The sanitizers need /proc.)
# ldd's whole output first: with pipefail, "ldd | grep -q" fails at random
# when grep stops reading before ldd has written everything.
if ! grep -q libasan <<<"$(ldd "$jwg" 2>/dev/null)"; then
  mount -t tmpfs -o size=4k tmpfs /proc
  cp "$work/in/host.txt" "$full/JWC_TEMP.TXT"
  expect 0 "$full/JWC_TEMP.TXT"
  umount /proc
  cmp "$full/JWC_TEMP.TXT" "$work/in/answer.txt" || fail "answer without /proc"
  echo "without /proc: the complete answer through a named temporary file"
fi
echo "disk full test: all cases passed"
