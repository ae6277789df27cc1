#!/usr/bin/env bash
# Builds everything, starts the local service on 127.0.0.1:18080 (the address the
# payload's packed settings file names), an ss-server for each demo line, and the client
# under Wine on the display: DISPLAY when it is set, else the project's own Xvfb (:77).
# Arguments go to the client (e.g. -log). The service and the line servers stop when the
# client ends, or when the new version it updated itself to ends. DRELK_OFFER_UPDATE=1
# makes the service offer the next client version (see local-service.sh).
#
# The client runs from $build/demo/ with a settings.ini that points the high-speed mode at
# an options file instead of WinINet (PROXY_OPTION_STORE=file; Wine keeps no script URL),
# so it reaches "connected"; scripts/demo-fetch.sh then fetches a page through the proxy.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/build.sh"
source "$here/local-service.sh"
source "$here/demo-lines.sh"

demo="$build/demo"
mkdir -p "$demo"
cp "$build/bin/DrelkVpn.exe" "$demo/DrelkVpn.exe"
printf '[settings]\r\nPROXY_OPTION_STORE=file\r\n' >"$demo/settings.ini"

local_service_start
trap 'demo_lines_stop; local_service_stop' EXIT
demo_lines_start

# A client of this prefix, or its updater, still runs: on the user's yes the client starts
# update.exe and ends; update.exe replaces it and starts the new one. A Wine process's
# program is the first ".exe" of its command line (the service's names the offered client
# after its own).
demo_client_runs() {
  local pid program
  for pid in $(pgrep -fi 'DrelkVpn\.exe|update\.exe'); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    program="$({ tr '\0' '\n' <"/proc/$pid/cmdline"; } 2>/dev/null | grep -im1 '\.exe$')" || continue
    program="${program##*[/\\]}"
    case "${program,,}" in drelkvpn.exe | update.exe) return 0 ;; esac
  done
  return 1
}

echo "run-client: DrelkVpn.exe on display $DISPLAY (sign in as demo / demo123)"
status=0
wine "$demo/DrelkVpn.exe" "$@" || status=$?
while demo_client_runs; do sleep 1; done
exit "$status"
