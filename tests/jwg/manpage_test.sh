#!/usr/bin/env bash
# The manual page names every option that a command's --help lists, so
# that the two cannot drift apart. Usage: manpage_test.sh JWG MANPAGE
set -euo pipefail
jwg=$1 man=$2
status=0
for sub in dump reemit place svg check apply run; do
  for option in $("$jwg" "$sub" --help | grep -o -E -- '--[a-z]+' | sort -u); do
    grep -q -F -- "${option//-/\\-}" "$man" ||
      { echo "FAIL: $man lacks $sub's $option"; status=1; }
  done
done
# groff reads it without a warning, where groff is installed.
if command -v groff >/dev/null; then
  warnings=$(groff -man -Tutf8 -ww "$man" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "FAIL: groff: $warnings"; status=1; }
fi
[ "$status" = 0 ] && echo "ok: $man names every option of --help"
exit $status
