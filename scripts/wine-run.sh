#!/usr/bin/env bash
# Runs one Windows program under the project's Wine prefix; ctest uses it as the
# cross-compiling emulator, so every test program runs here.
# The program writes to a file, printed when it ends: Wine's background programs that
# it may start (the desktop, services) inherit that file rather than the caller's pipe,
# which would otherwise keep ctest waiting until they exit.
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine-env.sh"
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
wine "$@" >"$output" 2>&1 || status=$?
cat "$output"
exit "$status"
