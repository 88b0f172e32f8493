#!/usr/bin/env bash
# The main job: builds k327 and starts it on the bundled sample drawing in a
# demo folder under the build tree, as the host would (the exchange file
# beside the executable). OK writes the answer, which is then printed.
# Without a display, `jwg place` does the same run on the same sample.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset linux-release >/dev/null
cmake --build --preset linux-release

build=build/linux-release
demo=$build/demo
mkdir -p "$demo"
cp scripts/demo/JWC_TEMP.TXT "$demo/JWC_TEMP.TXT"

if [ -z "${DISPLAY:-}" ]; then
  echo "No display (\$DISPLAY is not set): running 'jwg place' on the sample instead of the dialog."
  "$build/jwg/jwg" place "$demo/JWC_TEMP.TXT"
elif [ ! -x "$build/Unit1/k327" ]; then
  echo "k327 was not built (Qt 6 Widgets missing): running 'jwg place' instead."
  "$build/jwg/jwg" place "$demo/JWC_TEMP.TXT"
else
  cp "$build/Unit1/k327" "$demo/k327"
  echo "Starting k327 in $demo: choose, then OK writes the answer."
  "$demo/k327"
fi

answer=$demo/JWC_TEMP.TXT
if cmp -s "$answer" scripts/demo/JWC_TEMP.TXT; then
  echo "Cancelled: $answer is unchanged."
  exit 0
fi
echo "--- the answer in $answer ---"
# The answer is in the sample's encoding: CP932, or UTF-8 with a mark.
if [ "$(head -c 3 "$answer" | od -An -tx1 | tr -d ' ')" = "efbbbf" ]; then
  tail -c +4 "$answer" | tr -d '\r'
else
  iconv -f CP932 -t UTF-8 "$answer" | tr -d '\r'
fi
