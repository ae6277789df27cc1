#!/usr/bin/env bash
# Takes a picture of the test display (the one DISPLAY names, else the project's :77):
#   scripts/screenshot.sh [out.png]
set -euo pipefail
out="${1:-screenshot.png}"
display="${DISPLAY:-:77}"
import -window root -display "$display" "$out"
echo "$out"
