#!/usr/bin/env bash
# End-to-end benchmark of `jwg place` and `jwg reemit --curves` on generated
# exchange files, next to `wc -l` and `cat > /dev/null` on the same files in
# the same run. Prints a markdown table (also saved beside the files).
#
#   bash scripts/bench-e2e.sh [--no-build]
#
# Environment: SIZES (default "10000 100000 1000000"), RUNS (default 5,
# the median is reported), SEED (default 1), OUT_DIR (default
# build/linux-release/bench-e2e).
set -euo pipefail
cd "$(dirname "$0")/.."

SIZES=${SIZES:-"10000 100000 1000000"}
RUNS=${RUNS:-5}
SEED=${SEED:-1}
BUILD=build/linux-release
OUT_DIR=${OUT_DIR:-$BUILD/bench-e2e}
JWG=$BUILD/jwg/jwg
JWGEN=$BUILD/bench/gen/jwgen

if [ "${1:-}" != "--no-build" ]; then
  # Only a machine that lacks the tools needs the package installation.
  if ! command -v cmake >/dev/null || ! command -v ninja >/dev/null ||
     [ ! -x /usr/bin/time ] || [ ! -e /usr/include/benchmark/benchmark.h ]; then
    bash scripts/install-deps.sh
  fi
  cmake --preset linux-release >/dev/null
  cmake --build --preset linux-release --target jwg jwgen >/dev/null
fi
[ -x "$JWG" ] && [ -x "$JWGEN" ] || { echo "build jwg and jwgen first" >&2; exit 1; }
mkdir -p "$OUT_DIR"

# The files: texts with every base point distinct, texts sharing 1,000
# base points, and the mixed kinds (curves, dimensions, solids, ...).
declare -A GEN_ARGS=(
  [texts]="--mix texts"
  [texts-1000]="--mix texts --distinct 1000"
  [mixed]="--mix mixed"
)
FILE_KINDS="texts texts-1000 mixed"

# Runs "$@" once to warm up, then RUNS times bare; sets MEDIAN_S (seconds).
measure() {
  local times=() t0 t1
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  for ((r = 0; r < RUNS; r++)); do
    t0=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    t1=$EPOCHREALTIME
    times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }')")
  done
  MEDIAN_S=$(printf '%s\n' "${times[@]}" | sort -g |
             awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
}

# Peak resident set of one more run of "$@", in KB.
peak_kb() {
  /usr/bin/time -f %M -o "$OUT_DIR/rss.txt" "$@" >/dev/null 2>&1
  tail -n 1 "$OUT_DIR/rss.txt"
}

answer_lines() { if [ -f "$answer" ]; then wc -l <"$answer"; else echo "none"; fi; }

declare -A SECONDS_OF
RESULTS="$OUT_DIR/results.md"
{
  echo "| file | entities | MB | command | median s | MB/s | × wc -l | × cat | peak RSS MB | RSS / file | growth per 10× | answer lines |"
  echo "|---|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|"
} >"$RESULTS"

for kind in $FILE_KINDS; do
  for n in $SIZES; do
    file="$OUT_DIR/$kind-$n.txt"
    answer="$OUT_DIR/$kind-$n.answer.txt"
    # shellcheck disable=SC2086
    "$JWGEN" --seed "$SEED" --count "$n" ${GEN_ARGS[$kind]} -o "$file" 2>/dev/null
    bytes=$(stat -c %s "$file")
    mb=$(awk -v b="$bytes" 'BEGIN { printf "%.2f", b / 1e6 }')

    measure wc -l "$file"
    wc_s=$MEDIAN_S
    measure cat "$file"
    cat_s=$MEDIAN_S

    for cmd in "wc -l" "cat" "jwg place" "jwg reemit --curves"; do
      case $cmd in
        "wc -l") s=$wc_s; peak=""; lines="" ;;
        "cat") s=$cat_s; peak=""; lines="" ;;
        "jwg place")
          measure "$JWG" place "$file" -o "$answer"
          s=$MEDIAN_S; peak=$(peak_kb "$JWG" place "$file" -o "$answer")
          lines=$(answer_lines) ;;
        "jwg reemit --curves")
          measure "$JWG" reemit --curves "$file" -o "$answer"
          s=$MEDIAN_S; peak=$(peak_kb "$JWG" reemit --curves "$file" -o "$answer")
          lines=$(answer_lines) ;;
      esac
      key="$kind|$cmd"
      growth="–"
      prev=${SECONDS_OF[$key|$((n / 10))]:-}
      [ -n "$prev" ] && growth=$(awk -v a="$s" -v b="$prev" 'BEGIN { printf "%.1f×", a / b }')
      SECONDS_OF[$key|$n]=$s
      awk -v kind="$kind" -v n="$n" -v mb="$mb" -v cmd="$cmd" -v s="$s" \
          -v wc="$wc_s" -v cat="$cat_s" -v kb="$peak" -v bytes="$bytes" \
          -v growth="$growth" -v lines="$lines" 'BEGIN {
        mbs = bytes / 1e6 / s
        rss = kb == "" ? "" : sprintf("%.0f", kb / 1024)
        ratio = kb == "" ? "" : sprintf("%.1f×", kb * 1024 / bytes)
        printf "| %s | %d | %s | `%s` | %.4f | %.0f | %.1f | %.1f | %s | %s | %s | %s |\n",
          kind, n, mb, cmd, s, mbs, s / wc, s / cat, rss, ratio, growth, lines
      }' >>"$RESULTS"
    done
    rm -f "$answer"
  done
done
rm -f "$OUT_DIR/rss.txt"

echo
echo "Machine: $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(free -g | awk '/^Mem:/ { print $2 }') GB; median of $RUNS runs, warm page cache."
echo
cat "$RESULTS"
