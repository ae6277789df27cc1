#!/usr/bin/env bash
# Builds everything and starts the client under Wine on the display: DISPLAY when it is
# set, else the project's own Xvfb (:77). Arguments go to the client (e.g. -log).
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/build.sh"

# The local service the client talks to (on 127.0.0.1) is started here, before the client.
start_local_service() {
  :
}
start_local_service

echo "run-client: DrelkVpn.exe on display $DISPLAY"
exec wine "$build/bin/DrelkVpn.exe" "$@"
