#!/usr/bin/env bash
# End-to-end benchmark of `jwg place` and `jwg reemit --curves` on generated
# exchange files, next to `wc -l`, `cat > /dev/null` and the script peer
# (bench/peer/place.awk: the job of `jwg place` as a 20-line awk
# transformation, run by gawk and by mawk; the faster of the two is the
# peer) on the same files in the same run. Prints a markdown table (also
# saved beside the files).
#
#   bash scripts/bench-e2e.sh [--no-build]
#
# Environment: SIZES (default "10000 100000 1000000"), RUNS (default 5,
# the median is reported), SEED (default 1), OUT_DIR (default
# build/linux-release/bench-e2e), JWG (default the release build's jwg, to
# compare another build of it), PEER_AWKS (default "gawk mawk", the
# interpreters of the peer; each one missing is skipped with a note).
set -euo pipefail
cd "$(dirname "$0")/.."

SIZES=${SIZES:-"10000 100000 1000000"}
RUNS=${RUNS:-5}
SEED=${SEED:-1}
BUILD=build/linux-release
OUT_DIR=${OUT_DIR:-$BUILD/bench-e2e}
JWG=${JWG:-$BUILD/jwg/jwg}
JWGEN=$BUILD/bench/gen/jwgen
PEER_AWKS=${PEER_AWKS:-gawk mawk}
PEER=bench/peer/place.awk

if [ "${1:-}" != "--no-build" ]; then
  # Only a machine that lacks the tools needs the package installation.
  if ! command -v cmake >/dev/null || ! command -v ninja >/dev/null ||
     [ ! -x /usr/bin/time ] || [ ! -e /usr/include/benchmark/benchmark.h ] ||
     ! command -v gawk >/dev/null || ! command -v mawk >/dev/null; then
    bash scripts/install-deps.sh
  fi
  cmake --preset linux-release >/dev/null
  cmake --build --preset linux-release --target jwg jwgen >/dev/null
fi
if [ ! -x "$JWG" ] || [ ! -x "$JWGEN" ]; then echo "build jwg and jwgen first" >&2; exit 1; fi
PEERS=()
for interpreter in $PEER_AWKS; do
  if command -v "$interpreter" >/dev/null; then PEERS+=("$interpreter")
  else echo "bench-e2e: no $interpreter, the awk peer runs without it" >&2; fi
done
if [ ${#PEERS[@]} -eq 0 ]; then echo "bench-e2e: no awk for the peer ($PEER_AWKS)" >&2; exit 1; fi
mkdir -p "$OUT_DIR"

# The files: texts with every base point distinct, texts sharing 1,000
# base points, and the mixed kinds (curves, dimensions, solids, ...).
declare -A GEN_ARGS=(
  [texts]="--mix texts"
  [texts-1000]="--mix texts --distinct 1000"
  [mixed]="--mix mixed"
)
FILE_KINDS="texts texts-1000 mixed"

# Runs "$@" once to warm up, then RUNS times, each under /usr/bin/time;
# sets MEDIAN_S (wall seconds), MEDIAN_CPU (user + system seconds: what a
# busy machine distorts least) and PEAK_KB (largest resident set).
measure() {
  local walls=() cpus=() t0 t1 stats="$OUT_DIR/time.txt"
  PEAK_KB=0
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  for ((r = 0; r < RUNS; r++)); do
    t0=$EPOCHREALTIME
    /usr/bin/time -f "%U %S %M" -o "$stats" "$@" >/dev/null 2>&1
    t1=$EPOCHREALTIME
    walls+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }')")
    read -r user sys kb < <(tail -n 1 "$stats")
    cpus+=("$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')")
    if ((kb > PEAK_KB)); then PEAK_KB=$kb; fi
  done
  MEDIAN_S=$(median "${walls[@]}")
  MEDIAN_CPU=$(median "${cpus[@]}")
}

median() {
  printf '%s\n' "$@" | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

answer_lines() { if [ -f "$answer" ]; then wc -l <"$answer"; else echo "none"; fi; }

declare -A SECONDS_OF CPU_OF GROWTH_OF RSS_RATIO_OF PEAK_OF
declare -A PEER_NAME_OF
PEER_NOTES=()
LOAD_BEFORE=$(cut -d' ' -f1-3 /proc/loadavg)
RESULTS="$OUT_DIR/results.md"
{
  echo "| file | entities | MB | command | median s | MB/s | × wc -l | × cat | × awk peer | CPU s | CPU × awk peer | peak RSS MiB | RSS / file | growth per 10× | answer lines |"
  echo "|---|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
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
    wc_s=$MEDIAN_S wc_cpu=$MEDIAN_CPU
    measure cat "$file"
    cat_s=$MEDIAN_S cat_cpu=$MEDIAN_CPU
    # The same peer under each interpreter; the faster (median wall
    # time) is the column the others are compared with.
    awk_s="" note=""
    for interpreter in "${PEERS[@]}"; do
      measure "$interpreter" -v out="$answer" -f "$PEER" "$file"
      note="$note${note:+, }$interpreter $(awk -v s="$MEDIAN_S" 'BEGIN { printf "%.3f", s }') s (CPU $MEDIAN_CPU s)"
      if [ -n "$awk_s" ] && ! cmp -s "$answer" "$answer.peer"; then
        echo "bench-e2e: the awk peer answers differently under $interpreter and ${PEERS[0]} ($kind-$n)" >&2
      fi
      if [ -z "$awk_s" ] || awk -v a="$MEDIAN_S" -v b="$awk_s" 'BEGIN { exit !(a < b) }'; then
        awk_s=$MEDIAN_S awk_cpu=$MEDIAN_CPU awk_peak=$PEAK_KB awk_lines=$(answer_lines) awk_name=$interpreter
      fi
      mv "$answer" "$answer.peer"
    done
    rm -f "$answer.peer"
    if [ ${#PEERS[@]} -gt 1 ]; then note="$note; $awk_name the faster"; fi
    PEER_NOTES+=("- $kind, $n entities: $note")
    PEER_NAME_OF[$kind|$n]=$awk_name

    cmds=("wc -l" "cat" "awk peer" "jwg place" "jwg reemit --curves")
    for cmd in "${cmds[@]}"; do
      case $cmd in
        "wc -l") s=$wc_s; cpu=$wc_cpu; peak=""; lines="" ;;
        "cat") s=$cat_s; cpu=$cat_cpu; peak=""; lines="" ;;
        "awk peer") s=$awk_s; cpu=$awk_cpu; peak=$awk_peak; lines=$awk_lines
          label="\`awk peer\` ($awk_name)" ;;
        "jwg place")
          measure "$JWG" place "$file" -o "$answer"
          s=$MEDIAN_S; cpu=$MEDIAN_CPU; peak=$PEAK_KB; lines=$(answer_lines) ;;
        "jwg reemit --curves")
          measure "$JWG" reemit --curves "$file" -o "$answer"
          s=$MEDIAN_S; cpu=$MEDIAN_CPU; peak=$PEAK_KB; lines=$(answer_lines) ;;
      esac
      [ "$cmd" = "awk peer" ] || label="\`$cmd\`"
      key="$kind|$cmd"
      growth="–"
      prev=${SECONDS_OF[$key|$((n / 10))]:-}
      [ -n "$prev" ] && growth=$(awk -v a="$s" -v b="$prev" 'BEGIN { printf "%.1f×", a / b }')
      SECONDS_OF[$key|$n]=$s
      CPU_OF[$key|$n]=$cpu
      GROWTH_OF[$key|$n]=$growth
      [ -n "$peak" ] && PEAK_OF[$key|$n]=$peak
      [ -n "$peak" ] && RSS_RATIO_OF[$key|$n]=$(awk -v kb="$peak" -v b="$bytes" 'BEGIN { printf "%.1f", kb * 1024 / b }')
      awk -v kind="$kind" -v n="$n" -v mb="$mb" -v cmd="$label" -v s="$s" \
          -v wc="$wc_s" -v cat="$cat_s" -v kb="$peak" -v bytes="$bytes" \
          -v growth="$growth" -v lines="$lines" -v cpu="$cpu" \
          -v peer="$awk_s" -v peercpu="$awk_cpu" 'BEGIN {
        mbs = bytes / 1e6 / s
        rss = kb == "" ? "" : sprintf("%.0f", kb / 1024)
        ratio = kb == "" ? "" : sprintf("%.1f×", kb * 1024 / bytes)
        cpuratio = peercpu > 0 ? sprintf("%.2f", cpu / peercpu) : "–"
        printf "| %s | %d | %s | %s | %.4f | %.0f | %.1f | %.1f | %.2f | %.2f | %s | %s | %s | %s | %s |\n",
          kind, n, mb, cmd, s, mbs, s / wc, s / cat, s / peer, cpu, cpuratio, rss, ratio, growth, lines
      }' >>"$RESULTS"
    done
    rm -f "$answer"
  done
done
rm -f "$OUT_DIR/time.txt"

LOAD_AFTER=$(cut -d' ' -f1-3 /proc/loadavg)

# The targets, where this run measured them.
targets() {
  local big=1000000 mid=100000 small=10000 k v
  k="texts|jwg place"
  if [ -n "${SECONDS_OF[$k|$big]:-}" ]; then
    v=$(awk -v s="${SECONDS_OF[$k|$big]}" -v b="$(stat -c %s "$OUT_DIR/texts-$big.txt")" 'BEGIN { printf "%.0f", b / 1e6 / s }')
    echo "- \`jwg place\`, 10^6 texts: $v MB/s wall, $(awk -v c="${CPU_OF[$k|$big]}" -v b="$(stat -c %s "$OUT_DIR/texts-$big.txt")" 'BEGIN { if (c > 0) printf "%.0f", b / 1e6 / c; else printf "–" }') MB/s of CPU time (target at least 100)"
    echo "- \`jwg place\`, 10^6 texts, against the awk peer (${PEER_NAME_OF[texts|$big]}): $(awk -v a="${SECONDS_OF["texts|awk peer"|$big]}" -v b="${SECONDS_OF[$k|$big]}" 'BEGIN { printf "%.1f", a / b }')× faster wall, $(awk -v a="${CPU_OF["texts|awk peer"|$big]}" -v b="${CPU_OF[$k|$big]}" 'BEGIN { if (b > 0) printf "%.1f", a / b; else printf "–" }')× in CPU time (target at least 10×)"
    echo "- peak memory of \`jwg place\`, 10^6 texts: ${RSS_RATIO_OF[$k|$big]}× the file, $(awk -v kb="${PEAK_OF[$k|$big]}" 'BEGIN { printf "%.0f", kb / 1024 }') MiB (target at most 5.5×)"
    [ -n "${SECONDS_OF["mixed|jwg reemit --curves"|$big]:-}" ] &&
      echo "- \`jwg reemit --curves\` against \`jwg place\`, 10^6 mixed: $(awk -v a="${SECONDS_OF["mixed|jwg reemit --curves"|$big]}" -v b="${SECONDS_OF["mixed|jwg place"|$big]}" 'BEGIN { printf "%.2f", a / b }')× wall, $(awk -v a="${CPU_OF["mixed|jwg reemit --curves"|$big]}" -v b="${CPU_OF["mixed|jwg place"|$big]}" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "–" }')× CPU (an earlier round's target: at most 1.5×)"
  fi
  for k in "texts|jwg place" "mixed|jwg place" "texts|jwg reemit --curves" "mixed|jwg reemit --curves"; do
    [ -n "${GROWTH_OF[$k|$big]:-}" ] && [ -n "${SECONDS_OF[$k|$mid]:-}" ] &&
      echo "- growth from 10^5 to 10^6, ${k%%|*}, \`${k#*|}\`: ${GROWTH_OF[$k|$big]} wall, $(awk -v a="${CPU_OF[$k|$big]}" -v b="${CPU_OF[$k|$mid]}" 'BEGIN { if (b > 0) printf "%.1f×", a / b; else printf "–" }') CPU (target at most 11×)"
  done
  k="texts|jwg place"
  [ -n "${SECONDS_OF[$k|$small]:-}" ] &&
    echo "- \`jwg place\`, 10^4 texts: $(awk -v s="${SECONDS_OF[$k|$small]}" 'BEGIN { printf "%.0f", s * 1000 }') ms (target: no slower than before a change, measured in pairs)"
  return 0
}

{
  echo
  echo "Machine: $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(free -g | awk '/^Mem:/ { print $2 }') GB; median of $RUNS runs, warm page cache; load average $LOAD_BEFORE before, $LOAD_AFTER after."
  echo
  cat "$RESULTS"
  echo
  echo "The awk peer under each interpreter (median wall time; the faster is the table's peer):"
  echo
  printf '%s\n' "${PEER_NOTES[@]}"
  echo
  targets
} | tee "$OUT_DIR/report.md"
