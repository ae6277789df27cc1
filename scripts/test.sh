#!/usr/bin/env bash
# Installs what is missing, builds everything for 32-bit Windows and runs every test
# under Wine. Ends with ctest's summary; exits non-zero on any failure.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ -n "${DRELK_OWN_NETWORK:-}" ]; then
  # Built before this script entered its network namespace.
  source "$here/wine-env.sh"
  build="$DRELK_BUILD_DIR"
else
  source "$here/build.sh"
  # The client's addresses are fixed (the service at 127.0.0.1:18080, the PAC server on
  # 81, the engine on 1080 and 1081), so a second checkout's run on this machine would
  # answer in place of this run's own servers. Where the system allows it, the tests run
  # in a network namespace of their own, with loopback alone.
  if unshare -n true 2>/dev/null; then
    export DRELK_OWN_NETWORK=1 DRELK_BUILD_DIR="$build"
    exec unshare -n -- bash -c 'ip link set lo up && exec bash "$0" "$@"' "${BASH_SOURCE[0]}" "$@"
  fi
fi
# One wineserver for the whole run, so each test program starts quickly. The first
# program starts Wine's own background processes; start them here, away from ctest's
# output pipes, which they would otherwise hold open.
# Only the start matters here, not the throw-away program's exit status.
wineserver -p 2>/dev/null || true
wine cmd.exe /c ver >/dev/null 2>&1 </dev/null || true
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
