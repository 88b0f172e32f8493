#!/usr/bin/env bash
# Builds and runs every test: Linux debug (AddressSanitizer and UBSan),
# Linux release (with the benchmarks built), and the Windows build, whose
# unit tests run under Wine. Any failure fails the script.
#   K327_SKIP_DEPS=1  skip installing the packages (they are there already)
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
echo "all tests passed in $((SECONDS - start)) s"
