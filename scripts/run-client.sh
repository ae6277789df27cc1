#!/usr/bin/env bash
# Builds everything, starts the local service on 127.0.0.1:18080 (the address the
# payload's packed settings file names) and the client under Wine on the display:
# DISPLAY when it is set, else the project's own Xvfb (:77). Arguments go to the client
# (e.g. -log). The service stops when the client ends. DRELK_OFFER_UPDATE=1 makes the
# service offer the next client version (see local-service.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/build.sh"
source "$here/local-service.sh"

local_service_start
trap local_service_stop EXIT

echo "run-client: DrelkVpn.exe on display $DISPLAY"
wine "$build/bin/DrelkVpn.exe" "$@"
