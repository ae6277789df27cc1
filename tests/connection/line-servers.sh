#!/usr/bin/env bash
# The lines' servers of the engine tests: Debian's ss-server, run natively on a loopback
# address and free port of its own per cipher method, so several checkouts can test at
# once. ctest runs "start" before the tests that need them and "stop" after.
#   line-servers.sh start DIR   # writes DIR/line-servers.txt: "METHOD ADDRESS PORT KEY" a line
#   line-servers.sh stop DIR    # ends the servers it started, by their recorded ids
set -euo pipefail
action="$1"
dir="$2"
key="line-test-key"
methods=(aes-256-gcm chacha20-ietf-poly1305)
# A server that outlives its test run ends by itself.
life_s=3600

stop() {
  if [ -f "$dir/pids" ]; then
    while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$dir/pids"
    rm -f "$dir/pids"
  fi
}

listens() { (exec 3<>"/dev/tcp/$1/$2") 2>/dev/null; }

case "$action" in
  start)
    mkdir -p "$dir"
    stop
    : >"$dir/line-servers.txt"
    for method in "${methods[@]}"; do
      address="127.0.$((RANDOM % 200 + 20)).$((RANDOM % 200 + 20))"
      port=$(python3 -c 'import socket,sys; s=socket.socket(); s.bind((sys.argv[1], 0)); print(s.getsockname()[1])' "$address")
      timeout "$life_s" ss-server -s "$address" -p "$port" -k "$key" -m "$method" -v \
        >"$dir/ss-$method.log" 2>&1 </dev/null &
      echo $! >>"$dir/pids"
      for _ in $(seq 100); do listens "$address" "$port" && break; sleep 0.1; done
      listens "$address" "$port" || { echo "ss-server $method did not start" >&2; cat "$dir/ss-$method.log" >&2; stop; exit 1; }
      echo "$method $address $port $key" >>"$dir/line-servers.txt"
    done
    ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
