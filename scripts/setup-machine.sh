#!/usr/bin/env bash
# Installs everything the build and the test bed need on a fresh Debian machine:
# the i686 MinGW-w64 cross compiler, CMake, Wine with its 32-bit half, Xvfb, and the
# cross-built libraries (libcurl, jsoncpp, minizip, GoogleTest, Google Benchmark).
# Safe to run again: every step checks what is already there.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

packages=(g++-mingw-w64-i686-posix mingw-w64-i686-dev libz-mingw-w64-dev cmake ninja-build
          xvfb xauth wine wine32:i386 dpkg-dev googletest zip unzip imagemagick
          fonts-wqy-microhei openssl python3 shadowsocks-libev nginx-light wrk iproute2)
# The HTTP proxy of the updater's proxy test: tinyproxy's program alone, with no service.
packages+=(tinyproxy-bin)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The posix-threads flavour of the cross compiler, so std::thread and std::mutex work.
update-alternatives --set i686-w64-mingw32-g++ /usr/bin/i686-w64-mingw32-g++-posix >/dev/null 2>&1 || true
update-alternatives --set i686-w64-mingw32-gcc /usr/bin/i686-w64-mingw32-gcc-posix >/dev/null 2>&1 || true

"$here/build-deps.sh"
"$here/i386-support.sh"
"$here/wine-prefix.sh"
