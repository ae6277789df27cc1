#!/usr/bin/env bash
# Sourced by test.sh and run-client.sh (or run on its own): installs what is missing,
# sets up the Wine environment and builds everything into $build
# (DRELK_BUILD_DIR, default build/).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup-machine.sh"
source "$root/scripts/wine-env.sh"
build="${DRELK_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DDRELK_DEPS_PREFIX="$DRELK_DEPS_PREFIX" >/dev/null
cmake --build "$build" -j "$(nproc)"
