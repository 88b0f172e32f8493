#!/usr/bin/env bash
# Installs everything the build, the tests and the demo need (Debian 12,
# as root, or through sudo). Safe to run again: when every package is
# already there it touches nothing.
#   --lib  only what building and installing the exchange layer alone
#          needs: a compiler, CMake and Ninja, and pkg-config to use its
#          .pc file (iconv comes with the C library)
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

lib_only=0
[ "${1:-}" = --lib ] && lib_only=1
if [ "$lib_only" = 1 ]; then
  packages=(cmake ninja-build g++ pkg-config)
else
  packages=(
    ca-certificates cmake ninja-build g++ git libgtest-dev libbenchmark-dev valgrind
    g++-mingw-w64-x86-64-posix wine wine64 xvfb xdotool imagemagick x11-apps
    qt6-base-dev fonts-ipafont fonts-wine locales zip unzip time gawk mawk
    libxml2-utils clang-14 libclang-rt-14-dev doxygen pkg-config libmimalloc-dev
    chromium
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  # With their recommended packages, as the tests were verified with them
  # (Qt's platform plugins, Wine's libraries and fonts).
  $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

[ "$lib_only" = 1 ] && exit 0

# A Japanese locale, so that Wine's ANSI code page can be 932.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
  $SUDO sed -i 's/^# *ja_JP.UTF-8/ja_JP.UTF-8/' /etc/locale.gen
  $SUDO locale-gen >/dev/null
fi
