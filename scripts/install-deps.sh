#!/usr/bin/env bash
# Installs everything the build, the tests and the demo need (Debian 12,
# as root). Safe to run again.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  ca-certificates cmake ninja-build g++ git libgtest-dev libbenchmark-dev \
  g++-mingw-w64-x86-64-posix wine wine64 xvfb xdotool imagemagick x11-apps \
  qt6-base-dev fonts-ipafont locales zip unzip time >/dev/null
# A Japanese locale, so that Wine's ANSI code page can be 932.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$'; then
  $SUDO sed -i 's/^# *ja_JP.UTF-8/ja_JP.UTF-8/' /etc/locale.gen
  $SUDO locale-gen >/dev/null
fi
