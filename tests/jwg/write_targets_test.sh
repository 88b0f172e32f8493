#!/usr/bin/env bash
# Where jwg writes, and what stays: one table of (user) x (what the target
# is) x (command line) -> exit code, standard error, and every entry of the
# folder after: its type, mode, owner, number of names, link and bytes.
# Root runs every row as root and again as the user nobody; anyone else
# runs the rows that need no root as themselves. Everything happens in a
# fresh folder under WORK_DIR; the devices are made there with mknod.
# Usage: write_targets_test.sh JWG FIXTURE WORK_DIR
set -euo pipefail
jwg=$(realpath "$1")
fixture=$(realpath "$2")
mkdir -p "$3"
work=$(cd "$3" && pwd)/write_targets
rm -rf "$work"
mkdir -p "$work"
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
umask 022
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The bytes a target may end with, by name: the fixture, place's answer to
# it, its picture.
declare -A labels
label_of() { md5sum | cut -d' ' -f1; }
mkdir "$work/labels"
cp "$fixture" "$work/labels/in.txt"
labels[$(label_of <"$fixture")]=in
labels[$(cd "$work/labels" && "$jwg" place in.txt -o - 2>/dev/null | label_of)]=answer
labels[$(cd "$work/labels" && "$jwg" svg in.txt | label_of)]=svg
labels[$(label_of </dev/null)]=empty
what_is() {  # the name of the bytes on standard input
  local h
  h=$(label_of)
  echo "${labels[$h]:-unknown:$h}"
}

trim() {  # $1 without the spaces around it, into the variable trimmed
  trimmed=${1#"${1%%[![:space:]]*}"}
  trimmed=${trimmed%"${trimmed##*[![:space:]]}"}
}

# One line per entry of folder $dir: name type mode owner names what, where
# what is a regular file's bytes by name, a link's target, or "-". Then
# what standard output and a FIFO's reader got, when they got anything.
# Sorted, in the C locale.
state() {
  local -A sums=()
  local h f name type meta link what
  while read -r h f; do sums[${f#./}]=$h; done < <(cd "$dir" &&
    find . -type f -exec md5sum {} +)
  {
    while IFS=$'\t' read -r name type meta link; do
      case $type in
        f) what=${labels[${sums[$name]}]:-unknown} ;;
        l) what="->$link" ;;
        *) what=- ;;
      esac
      echo "$name $type $meta $what"
    done < <(cd "$dir" && find . -mindepth 1 -printf '%P\t%y\t%m %u:%g %n\t%l\n')
    if [ -s "$cap/stdout" ]; then echo "(stdout) $(what_is <"$cap/stdout")"; fi
    if [ -e "$cap/reader" ]; then echo "(reader) $(what_is <"$cap/reader")"; fi
  } | LC_ALL=C sort
}

# The target t, made as root in the fresh folder (the current one) beside
# FILE in.txt, then given to the user; "other" belongs to someone else.
setup() {
  cp "$fixture" in.txt
  case $1 in
    regular | other) cp in.txt t ;;
    mode640) cp in.txt t && chmod 640 t ;;
    readonly) cp in.txt t && chmod 444 t ;;
    symlink) cp in.txt real && ln -s real t ;;
    dangling) ln -s real t ;;
    hardlink) cp in.txt t && ln t t2 ;;
    fifo | fifo_noreader) mkfifo -m 666 t ;;
    null) mknod -m 666 t c 1 3 ;;
    full) mknod -m 666 t c 1 7 ;;
    stdout) ln -s /proc/self/fd/1 t ;;  # what /dev/stdout is
    folder) mkdir t ;;
    samefile) ln in.txt t ;;
    samelink) ln -s in.txt t ;;
    missing | nofolder) ;;
    *) echo "unknown setup $1" >&2 && exit 2 ;;
  esac
  chown -hR "$owner" .
  if [ "$1" = other ]; then chown "$other" t; fi
}

# user | setup | jwg's arguments | exit code | standard error (an extended
# regular expression) | the lines of the state that change, ";" between
# them ($U the user's owner:group, $O someone else's); every other line of
# the state must stay as it was.
cases='
both   | regular       | place t                    | 0 | placed          | t f 644 $U 1 answer
both   | mode640       | place t                    | 0 | placed          | t f 640 $U 1 answer
both   | readonly      | place t                    | 1 | ^jwg place: t: Permission denied; left as it was \(--force writes over it\)$ |
both   | readonly      | place --force t            | 0 | placed          | t f 444 $U 1 answer
root   | other         | place t                    | 0 | placed          | t f 644 $O 1 answer
nobody | other         | place t                    | 1 | ^jwg place: t: Permission denied; left as it was |
both   | symlink       | place t                    | 0 | placed          | real f 644 $U 1 answer
both   | hardlink      | place t                    | 0 | placed          | t f 644 $U 2 answer; t2 f 644 $U 2 answer
both   | fifo_noreader | place t                    | 1 | ^jwg place: t:  |
both   | null          | place t                    | 1 | ^jwg place: t:  |
both   | folder        | place t                    | 1 | ^jwg place: t: Is a directory$ |
both   | missing       | place t                    | 1 | ^jwg place: t: No such file or directory$ |
both   | missing       | place in.txt -o t          | 0 | placed          | t f 644 $U 1 answer
both   | regular       | place in.txt -o t          | 0 | placed          | t f 644 $U 1 answer
both   | readonly      | place in.txt -o t          | 1 | ^jwg place: t: Permission denied; left as it was |
both   | hardlink      | place in.txt -o t          | 0 | placed          | t f 644 $U 2 answer; t2 f 644 $U 2 answer
both   | samefile      | place in.txt -o t          | 0 | placed          | in.txt f 644 $U 2 answer; t f 644 $U 2 answer
both   | samelink      | place in.txt -o t          | 0 | placed          | in.txt f 644 $U 1 answer
both   | dangling      | place in.txt -o t          | 0 | placed          | real f 644 $U 1 answer
both   | null          | place in.txt -o t          | 0 | placed          |
both   | full          | place in.txt -o t          | 1 | ^jwg place: t: cannot write: No space left on device$ |
both   | fifo          | place in.txt -o t          | 0 | placed          | (reader) answer
both   | fifo_noreader | place in.txt -o t          | 1 | ^jwg place: t: cannot write: No such device or address$ |
both   | stdout        | place in.txt -o t          | 0 | placed          | (stdout) answer
both   | folder        | place in.txt -o t          | 1 | ^jwg place: t: cannot write: Is a directory$ |
both   | nofolder      | place in.txt -o nodir/t    | 1 | ^jwg place: nodir/t: cannot write: No such file or directory$ |
both   | regular       | svg in.txt -o t            | 0 | ^$              | t f 644 $U 1 svg
both   | missing       | svg in.txt -o t            | 0 | ^$              | t f 644 $U 1 svg
both   | readonly      | svg in.txt -o t            | 1 | ^jwg svg: t: Permission denied; left as it was |
both   | readonly      | svg --force in.txt -o t    | 0 | ^$              | t f 444 $U 1 svg
root   | other         | svg in.txt -o t            | 0 | ^$              | t f 644 $O 1 svg
both   | symlink       | svg in.txt -o t            | 0 | ^$              | real f 644 $U 1 svg
both   | hardlink      | svg in.txt -o t            | 0 | ^$              | t f 644 $U 2 svg; t2 f 644 $U 2 svg
both   | samefile      | svg in.txt -o t            | 1 | ^jwg svg: t: the same file as the input .in\.txt.; not written$ |
both   | samelink      | svg in.txt -o t            | 1 | ^jwg svg: t: the same file as the input .in\.txt.; not written$ |
both   | regular       | svg in.txt --answer t -o t | 1 | ^jwg svg: t: the same file as the input .t.; not written$ |
both   | null          | svg in.txt -o t            | 0 | ^$              |
both   | fifo          | svg in.txt -o t            | 0 | ^$              | (reader) svg
both   | stdout        | svg in.txt -o t            | 0 | ^$              | (stdout) svg
both   | folder        | svg in.txt -o t            | 1 | ^jwg svg: t: cannot write: Is a directory$ |
both   | nofolder      | svg in.txt -o nodir/t      | 1 | ^jwg svg: nodir/t: cannot write: No such file or directory$ |
'

# The state expected: the one before, each changed line in place of the
# line of its name (or added).
expect() {
  local before=$1 changes=$2 line name
  local -A lines=()
  while IFS= read -r line; do
    [ -n "$line" ] && lines[${line%% *}]=$line
  done <<<"$before"
  IFS=';' read -ra changed <<<"$changes"
  for line in "${changed[@]}"; do
    trim "$line"
    line=$trimmed
    [ -z "$line" ] && continue
    line=${line//\$U/$owner}
    line=${line//\$O/$other}
    lines[${line%% *}]=$line
  done
  for name in "${!lines[@]}"; do echo "${lines[$name]}"; done | LC_ALL=C sort
}

if [ "$(id -u)" = 0 ]; then
  users="root nobody"
else
  users=self
fi
rows=0
for user in $users; do
  case $user in
    root) as=() owner=root:root other=nobody:nogroup ;;
    nobody) as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
      owner=nobody:nogroup other=root:root ;;
    self) as=() owner=$(id -un):$(id -gn) other=root:root ;;
  esac
  while IFS='|' read -r who setup args rc err changes; do
    trim "$who" && who=$trimmed
    [ -z "$who" ] && continue
    trim "$setup" && setup=$trimmed
    trim "$rc" && rc=$trimmed
    trim "$err" && err=$trimmed
    [ "$who" = both ] || [ "$who" = "$user" ] ||
      { [ "$user" = self ] && [ "$who" = nobody ]; } || continue
    # Without root: no devices, no one else's files.
    if [ "$user" = self ] && [[ $setup =~ ^(null|full|other)$ ]]; then
      continue
    fi
    rows=$((rows + 1))
    row="$user | $setup | $args"
    dir=$work/d$rows
    cap=$work/c$rows
    mkdir -p "$dir" "$cap"
    (cd "$dir" && setup "$setup")
    chown "$owner" "$dir" "$cap"
    before=$(state)
    # A FIFO's reader: opened read and write here, so that opening it to
    # write finds a reader; its bytes are read after jwg has ended.
    [ "$setup" = fifo ] && exec 3<>"$dir/t"
    read -ra words <<<"$args"
    # The user's own shell starts jwg with a pipe on standard output.
    "${as[@]}" bash -c 'cd "$1" && shift && cap=$1 && shift &&
      { timeout 20 "$@" 2>"$cap/stderr"; echo $? >"$cap/rc"; } |
      cat >"$cap/stdout"' _ "$dir" "$cap" "$jwg" "${words[@]}" || true
    if [ "$setup" = fifo ]; then
      exec 4<"$dir/t"
      exec 3>&-
      cat <&4 >"$cap/reader"
      exec 4<&-
    fi
    got_rc=$(<"$cap/rc")
    got_err=$(<"$cap/stderr")
    [ "$got_rc" = "$rc" ] || fail "$row: exit $got_rc, expected $rc ($got_err)"
    [[ $got_err =~ $err ]] || fail "$row: stderr '$got_err' does not match '$err'"
    want=$(expect "$before" "$changes")
    got=$(state)
    [ "$got" = "$want" ] ||
      fail "$row: the folder after:"$'\n'"$(diff <(echo "$want") <(echo "$got") || true)"
  done <<<"$cases"
done
[ "$failures" = 0 ] || {
  echo "$failures of $rows rows failed" >&2
  exit 1
}
echo "$rows rows as $users"
