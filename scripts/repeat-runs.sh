#!/usr/bin/env bash
# Runs the whole suite again and again, each time from a fresh clone of this checkout's
# committed HEAD, to catch tests that fail only now and then. Stops at the first failed run.
#   scripts/repeat-runs.sh RUNS [STREAM [ctest arguments...]]
# Streams 1-9 can go side by side: each has its own clone, build folder, Wine prefix and
# Xvfb display (:9STREAM), and test.sh gives each run a network of its own.
# A log per run and one line per run (summary.txt) go to /tmp/drelk-repeat/.
set -euo pipefail
runs="$1"
stream="${2:-1}"
shift $(($# < 2 ? $# : 2))
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$here/scripts/deps-prefix.sh"
out=/tmp/drelk-repeat
clone="$out/clone-$stream"
display=":9$stream"
mkdir -p "$out"

rm -f "/tmp/.X9$stream-lock" "/tmp/.X11-unix/X9$stream"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X9$stream" ] && break; sleep 0.1; done

for run in $(seq "$runs"); do
  rm -rf "$clone"
  git clone -q "$here" "$clone"
  commit="$(git -C "$clone" rev-parse --short HEAD)"
  log="$out/stream$stream-run$run.log"
  start=$(date +%s)
  result=passed
  DISPLAY="$display" DRELK_BUILD_DIR="$clone/build" \
    DRELK_WINEPREFIX="$DRELK_CACHE_ROOT/wineprefix-repeat$stream" \
    bash "$clone/scripts/test.sh" "$@" >"$log" 2>&1 || result=failed
  line="$(date -u '+%F %H:%M') stream $stream run $run of $commit: $result in $(($(date +%s) - start)) s;"
  line="$line $(grep -E 'tests passed' "$log" || echo 'no ctest summary')"
  echo "$line" | tee -a "$out/summary.txt"
  [ "$result" = passed ] || exit 1
done
