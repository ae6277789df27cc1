# Sourced: the environment every Wine run of the project uses: one 32-bit prefix made by
# wine-prefix.sh, no debug chatter, no download prompt for the browser or .NET engines,
# and a display (an Xvfb of our own when none is set; window creation fails without one).
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/deps-prefix.sh"
export WINEARCH=win32
export WINEPREFIX="${DRELK_WINEPREFIX:-$DRELK_CACHE_ROOT/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mshtml=d;mscoree=d;winemenubuilder.exe=d"
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:77
  if [ ! -e /tmp/.X11-unix/X77 ]; then
    (Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &)
    for _ in $(seq 50); do [ -e /tmp/.X11-unix/X77 ] && break; sleep 0.1; done
  fi
fi
