#!/usr/bin/env bash
# Runs one Windows program under the project's Wine prefix; ctest uses it as the
# cross-compiling emulator, so every test program runs here.
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine-env.sh"
exec wine "$@"
