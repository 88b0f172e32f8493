#!/usr/bin/env bash
# Builds and runs every test: Linux debug (sanitizers), Linux release, and
# the Windows build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
for preset in linux-debug linux-release windows; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
echo "all tests passed"
