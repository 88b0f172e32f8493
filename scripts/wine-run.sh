#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, without a display, in a
# prefix of its own inside the build tree (created on first use, then
# reused). The program's exit code is passed on, so a failing Windows test
# fails its caller.
#
# The ANSI code page under Wine follows the Unix locale: the programs run
# with ja_JP.UTF-8, so that it is 932 as on the host's Japanese Windows.
# When that locale is not installed it is compiled once into the build tree.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/wineprefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"

if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
  locales=$here/build/locale
  if [ ! -d "$locales/ja_JP.UTF-8" ] && command -v localedef >/dev/null; then
    mkdir -p "$locales"
    localedef -i ja_JP -f UTF-8 "$locales/ja_JP.UTF-8" 2>/dev/null || true
  fi
  [ -d "$locales/ja_JP.UTF-8" ] && export LOCPATH=$locales
fi
exec env LC_ALL=ja_JP.UTF-8 wine "$@"
