#!/usr/bin/env bash
# The HTTP proxy of the updater's proxy test: Debian's tinyproxy, run natively on loopback
# on a free port, logging every request it forwards. ctest runs "start" before the test
# and "stop" after.
#   http-proxy.sh start DIR   # writes DIR/proxy.txt: "ADDRESS PORT"; the log is DIR/tinyproxy.log
#   http-proxy.sh stop DIR    # ends the proxy it started, by its recorded id
set -euo pipefail
action="$1"
dir="$2"
address=127.0.0.1
# A proxy that outlives its test run ends by itself.
life_s=3600

stop() {
  if [ -f "$dir/pid" ]; then
    kill "$(cat "$dir/pid")" 2>/dev/null || true
    rm -f "$dir/pid"
  fi
}

listens() { (exec 3<>"/dev/tcp/$1/$2") 2>/dev/null; }

case "$action" in
  start)
    mkdir -p "$dir"
    stop
    rm -f "$dir/proxy.txt" "$dir/tinyproxy.log"
    port=$(python3 -c 'import socket,sys; s=socket.socket(); s.bind((sys.argv[1], 0)); print(s.getsockname()[1])' "$address")
    cat >"$dir/tinyproxy.conf" <<CONF
Port $port
Listen $address
Timeout 60
LogFile "$dir/tinyproxy.log"
LogLevel Connect
MaxClients 20
Allow $address
CONF
    timeout "$life_s" tinyproxy -d -c "$dir/tinyproxy.conf" >"$dir/tinyproxy.out" 2>&1 </dev/null &
    echo $! >"$dir/pid"
    for _ in $(seq 100); do listens "$address" "$port" && break; sleep 0.1; done
    listens "$address" "$port" || { echo "tinyproxy did not start" >&2; cat "$dir/tinyproxy.out" >&2; stop; exit 1; }
    echo "$address $port" >"$dir/proxy.txt"
    ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
