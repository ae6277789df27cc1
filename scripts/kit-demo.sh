#!/usr/bin/env bash
# Shows the window kit's demo skin on the test display and takes its picture:
#   scripts/kit-demo.sh [login|workspace] [out.png]
# The demo runs with 10,000 lines in its list; it is ended after the picture.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
page="${1:-login}"
out="${2:-kit-demo-$page.png}"
source "$root/scripts/wine-env.sh"
build="${DRELK_BUILD_DIR:-$root/build}"
# Not part of the default build.
cmake --build "$build" --target KitDemo >/dev/null
wine "$build/testtools/KitDemo.exe" "$page" 10000 >/dev/null 2>&1 &
demo=$!
trap 'kill "$demo" 2>/dev/null || true; wait "$demo" 2>/dev/null || true' EXIT
# Until the display shows something (Wine starts slowly here), then a moment to paint.
blank="$(import -window root -display "$DISPLAY" -format '%[mean]' info:)"
for _ in $(seq 90); do
  sleep 1
  [ "$(import -window root -display "$DISPLAY" -format '%[mean]' info:)" != "$blank" ] && break
done
sleep 2
"$root/scripts/screenshot.sh" "$out"
