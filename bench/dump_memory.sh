#!/usr/bin/env bash
# Peak memory of `jwg dump` against `jwg check` on the same generated file
# (jwgen --mix mixed): both read the file into the container; dump also
# writes every entity as JSON, which it streams, so that its peak stays
# within LIMIT times check's. Prints both peaks (largest resident set, by
# /usr/bin/time) and their ratio; exits 1 when the ratio exceeds LIMIT.
#
#   bash bench/dump_memory.sh JWG JWGEN [COUNT] [WORK_DIR]
#
# COUNT defaults to 1000000 entities (some 44 MB); LIMIT (environment)
# to 1.3. Run it on the linux-release build: a sanitizer's own memory
# would hide what is measured.
set -euo pipefail
jwg=$1 jwgen=$2 count=${3:-1000000} work=${4:-${TMPDIR:-/tmp}}/dump_memory
limit=${LIMIT:-1.3}
[ -x /usr/bin/time ] || { echo "no /usr/bin/time (GNU time)" >&2; exit 77; }
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

file=$work/mixed-$count.txt
"$jwgen" --seed 1 --count "$count" --mix mixed -o "$file" 2>/dev/null

# The largest resident set of a run, in kB (its output goes nowhere).
peak() { /usr/bin/time -f %M -o "$work/time.txt" "$@" >/dev/null 2>&1 || true
         tail -n 1 "$work/time.txt"; }

check_kb=$(peak "$jwg" check "$file")
dump_kb=$(peak "$jwg" dump "$file")
"$jwg" dump "$file" >/dev/null || { echo "jwg dump failed" >&2; exit 1; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
ratio=$(awk -v d="$dump_kb" -v c="$check_kb" 'BEGIN { printf "%.2f", d / c }')
echo "$count mixed entities, $(stat -c %s "$file") bytes:" \
     "check $(mb "$check_kb") MB, dump $(mb "$dump_kb") MB, dump/check $ratio (at most $limit)"
awk -v r="$ratio" -v l="$limit" 'BEGIN { exit !(r <= l) }' ||
  { echo "dump's peak is $ratio times check's, above $limit" >&2; exit 1; }
