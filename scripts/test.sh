#!/usr/bin/env bash
# Installs what is missing, builds everything for 32-bit Windows and runs every test
# under Wine. Ends with ctest's summary; exits non-zero on any failure.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/build.sh"
# One wineserver for the whole run, so each test program starts quickly. The first
# program starts Wine's own background processes; start them here, away from ctest's
# output pipes, which they would otherwise hold open.
# Only the start matters here, not the throw-away program's exit status.
wineserver -p 2>/dev/null || true
wine cmd.exe /c ver >/dev/null 2>&1 </dev/null || true
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
