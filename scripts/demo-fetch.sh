#!/usr/bin/env bash
# While the demo's client (run-client.sh) is connected in the high-speed mode: reads the
# PAC URL the client wrote into its options file, and fetches a loopback page through the
# proxy that the served script names (DrelkPacFetch), so through the engine and the line's
# ss-server. Wine's WinINet keeps no script URL, so nothing else here follows the script.
#   bash scripts/demo-fetch.sh [PAGE_URL]   # default: a page of the local service
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/wine-env.sh"
build="${DRELK_BUILD_DIR:-$here/../build}"
# Not part of the default build.
cmake --build "$build" --target DrelkPacFetch >/dev/null
page="${1:-http://127.0.0.1:${DRELK_SERVICE_PORT:-18080}/page/titleurl}"
app_data="$(winepath -u "$(wine cmd.exe /c echo %APPDATA% 2>/dev/null | tr -d '\r')")"
options="$app_data/Drelk_vpn/proxy-options.json"
[ -f "$options" ] || { echo "demo-fetch: no options file ($options): is the demo client connected?" >&2; exit 1; }
pac_url="$(python3 -c '
import json, sys
for c in json.load(open(sys.argv[1]))["connections"]:
    if c["connection"] == "" and c["flags"] & 4 and c["autoConfigUrl"]:
        print(c["autoConfigUrl"])
' "$options")"
[ -n "$pac_url" ] || { echo "demo-fetch: the LAN settings name no PAC script: the client is not connected" >&2; exit 1; }
echo "demo-fetch: the LAN settings name $pac_url"
wine "$build/testtools/DrelkPacFetch.exe" "$pac_url" "$page"
