# Sourced: the environment every Wine run of the project uses: one 32-bit prefix made by
# wine-prefix.sh, no debug chatter, no download prompt for the browser or .NET engines,
# and a display (an Xvfb of our own when none is set; window creation fails without one).
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/deps-prefix.sh"
export WINEARCH=win32
export WINEPREFIX="${DRELK_WINEPREFIX:-$DRELK_CACHE_ROOT/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mshtml=d;mscoree=d;winemenubuilder.exe=d"
# Without DISPLAY, an Xvfb of our own on DRELK_XVFB_DISPLAY (:77 unless set), left running for
# the next run. A socket left by an Xvfb that died with an earlier session is removed first;
# -noreset keeps the server from resetting (and refusing a window meanwhile) when its last
# client leaves.
drelk_xvfb_running() {
  local number="${DISPLAY#:}" pid
  pid=$({ tr -d ' ' <"/tmp/.X$number-lock"; } 2>/dev/null)
  [ "$(cat "/proc/${pid:-0}/comm" 2>/dev/null)" = Xvfb ] && [ -e "/tmp/.X11-unix/X$number" ]
}
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY="${DRELK_XVFB_DISPLAY:-:77}"
  if ! drelk_xvfb_running; then
    rm -f "/tmp/.X${DISPLAY#:}-lock" "/tmp/.X11-unix/X${DISPLAY#:}"
    (Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &)
    for _ in $(seq 100); do drelk_xvfb_running && break; sleep 0.1; done
  fi
fi
