# Sourced: the environment every Wine run of the project uses: one 32-bit prefix made by
# wine-prefix.sh, no debug chatter, no download prompt for the browser or .NET engines,
# and a display (an Xvfb of our own when none is set; window creation fails without one).
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/deps-prefix.sh"
export WINEARCH=win32
export WINEPREFIX="${DRELK_WINEPREFIX:-$DRELK_CACHE_ROOT/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mshtml=d;mscoree=d;winemenubuilder.exe=d"
# A socket left by an Xvfb that died with an earlier session is removed first; -noreset
# keeps the server from resetting (and refusing a window meanwhile) when its last client leaves.
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:77
  xvfb_pid=$(tr -d ' ' </tmp/.X77-lock 2>/dev/null || true)
  if [ -z "$xvfb_pid" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
    rm -f /tmp/.X77-lock /tmp/.X11-unix/X77
    (Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &)
    for _ in $(seq 100); do [ -e /tmp/.X11-unix/X77 ] && break; sleep 0.1; done
  fi
fi
