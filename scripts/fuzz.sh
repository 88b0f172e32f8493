#!/usr/bin/env bash
# Builds the libFuzzer targets (preset `fuzz`) and runs each one for a
# bounded time, one after the other, on a copy of its seed corpus under
# build/fuzz/run/ (the corpus in fuzz/corpus/ is never modified).
#   bash scripts/fuzz.sh [seconds-per-target] [target ...]
# Default: 60 s for each of the five targets; 0 runs each seed input once
# and does no fuzzing. Fails when any target finds a
# crash, a failed check, a leak, a timeout (10 s for one input) or an
# out-of-memory (2 GB); the input that did it is kept in
# build/fuzz/run/<target>/ and the command to reproduce it is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(reader numbers settings roundtrip
                                     numbers_differential tokens_differential)

# Longest input per target: whole exchange files for the reader, a few
# round trips' worth for the round trip, short texts for the rest.
declare -A max_len=([reader]=16384 [roundtrip]=4096 [numbers]=128
                    [settings]=512 [numbers_differential]=128
                    [tokens_differential]=4096)
declare -A dict=([reader]=reader [roundtrip]=reader [numbers]=numbers
                 [settings]=numbers [numbers_differential]=numbers
                 [tokens_differential]=reader)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=()
summary=()
for t in "${targets[@]}"; do
  bin=build/fuzz/fuzz/${t}_fuzz
  run=build/fuzz/run/$t
  rm -rf "$run"
  mkdir -p "$run/corpus"
  cp fuzz/corpus/"$t"/* "$run/corpus/"
  echo "== fuzz $t for ${seconds} s"
  status=0
  # -max_total_time=0 would mean no limit: 0 runs the seeds only.
  if [ "$seconds" -gt 0 ]; then bound=-max_total_time=$seconds; else bound=-runs=0; fi
  "$bin" "$bound" -timeout=10 -rss_limit_mb=2048 \
    -max_len="${max_len[$t]}" -dict="fuzz/dict/${dict[$t]}.dict" \
    -print_final_stats=1 -artifact_prefix="$run/" \
    "$run/corpus" >"$run/log" 2>&1 || status=$?
  # The last status line: "#N DONE cov: C ft: F corp: K/S ... exec/s: E".
  last=$(grep -E '^#[0-9]+' "$run/log" | tail -n 1 || true)
  execs=$(grep -oP 'stat::number_of_executed_units: *\K[0-9]+' "$run/log" || echo "?")
  rate=$(grep -oP 'stat::average_exec_per_sec: *\K[0-9]+' "$run/log" || echo "?")
  cov=$(grep -oP 'cov: \K[0-9]+' <<<"$last" || echo "?")
  ft=$(grep -oP 'ft: \K[0-9]+' <<<"$last" || echo "?")
  files=$(find "$run/corpus" -type f | wc -l)
  bytes=$(du -sb "$run/corpus" | cut -f1)
  line=$(printf '%-10s executions %-10s exec/s %-7s cov %-6s ft %-7s corpus %s files, %s bytes' \
    "$t" "$execs" "$rate" "$cov" "$ft" "$files" "$bytes")
  if [ "$status" -ne 0 ]; then
    failed+=("$t")
    line="$line  FAILED (exit $status)"
    grep -E 'ERROR|check failed|SUMMARY|Test unit written' "$run/log" | head -n 20 || true
    for a in "$run"/crash-* "$run"/leak-* "$run"/timeout-* "$run"/oom-*; do
      [ -e "$a" ] && echo "reproduce: $bin $a"
    done
  fi
  summary+=("$line")
  echo "$line"
done

echo "== fuzzing summary (${seconds} s per target)"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (logs in build/fuzz/run/)"
  exit 1
fi
