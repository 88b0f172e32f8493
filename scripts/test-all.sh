#!/usr/bin/env bash
# Builds and runs every test: Linux debug (AddressSanitizer and UBSan),
# Linux release (with the benchmarks built), and the Windows build, whose
# unit tests run under Wine; then each libFuzzer target for a bounded time.
# Any failure fails the script.
#   K327_SKIP_DEPS=1     skip installing the packages (they are there already)
#   K327_FUZZ_SECONDS=N  fuzz each target N s (default 60; 0 runs its seeds only)
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
[ "${K327_SKIP_DEPS:-0}" = 1 ] || bash scripts/install-deps.sh
for preset in linux-debug linux-release windows; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
# jwg run of the examples' .exe under Wine through their real launchers:
# the Linux jwg runs the windows preset's programs, built just now.
echo "== jwg run of the Windows examples"
ctest --preset linux-release -R '^example\.run_wine_'
# Each fuzz target for a bounded time (K327_FUZZ_SECONDS, default 60).
echo "== fuzz"
bash scripts/fuzz.sh "${K327_FUZZ_SECONDS:-60}"
echo "all tests passed in $((SECONDS - start)) s"
