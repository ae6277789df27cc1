#!/usr/bin/env bash
# Runs the whole suite again and again, each time from a fresh clone of this checkout's
# committed HEAD, to catch tests that fail only now and then. Stops at the first failed run.
#   scripts/repeat-runs.sh RUNS [STREAM [ctest arguments...]]
# Streams 1-9 can go side by side: each has its own clone, build folder, Wine prefix and
# Xvfb display (:9STREAM, left running), and test.sh gives each run a network of its own.
# A log per run and one line per run (summary.txt) go to /tmp/drelk-repeat/; a failed run
# also keeps its ctest log, the road tests' pictures and the programs' logs there
# (stream<S>-run<R>-kept/), since its clone is removed by the next run.
set -euo pipefail
runs="$1"
stream="${2:-1}"
shift $(($# < 2 ? $# : 2))
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$here/scripts/deps-prefix.sh"
out=/tmp/drelk-repeat
clone="$out/clone-$stream"
mkdir -p "$out"

# What a failed run leaves in its build folder that tells why: ctest's full log, the
# pictures the road tests took, and the logs the client and the other programs wrote.
keep_failure() {
  local kept="$1"
  rm -rf "$kept"
  mkdir -p "$kept"
  cp "$clone/build/Testing/Temporary/LastTest.log" "$kept/" 2>/dev/null || true
  cp -r "$clone/build/window-screenshots" "$kept/" 2>/dev/null || true
  (cd "$clone/build" && find . -path '*/log/*.log' -exec cp --parents {} "$kept/" \;) || true
}

for run in $(seq "$runs"); do
  rm -rf "$clone"
  git clone -q "$here" "$clone"
  commit="$(git -C "$clone" rev-parse --short HEAD)"
  log="$out/stream$stream-run$run.log"
  start=$(date +%s)
  result=passed
  DISPLAY= DRELK_XVFB_DISPLAY=":9$stream" DRELK_BUILD_DIR="$clone/build" \
    DRELK_WINEPREFIX="$DRELK_CACHE_ROOT/wineprefix-repeat$stream" \
    bash "$clone/scripts/test.sh" "$@" >"$log" 2>&1 || result=failed
  line="$(date -u '+%F %H:%M') stream $stream run $run of $commit: $result in $(($(date +%s) - start)) s;"
  line="$line $(grep -E 'tests passed' "$log" || echo 'no ctest summary')"
  if [ "$result" != passed ]; then
    keep_failure "$out/stream$stream-run$run-kept"
    line="$line kept in stream$stream-run$run-kept/"
  fi
  echo "$line" | tee -a "$out/summary.txt"
  [ "$result" = passed ] || exit 1
done
