#!/usr/bin/env bash
# The client's PAC server (under Wine) against the barest single-thread Winsock server
# (DrelkBareServe, under Wine too) and Debian's nginx (native), all on loopback serving the
# same all.pac, measured by wrk at 1, 8 and 64 connections in one run: requests per second
# and p99 latency. Every request asks for "Connection: close", as the
# PAC server closes after each script it sends.
#   bash benchmarks/pac/pac-vs-nginx.sh [seconds per run, default 10]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/scripts/build.sh"
cmake --build "$build" --target DrelkPacServe DrelkBareServe
seconds="${1:-10}"
work="$(mktemp -d /tmp/drelk-pacbench.XXXXXX)"
wine_pids=()
nginx_pid=""
cleanup() {
  for pid in "${wine_pids[@]}" $nginx_pid; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/pac" "$work/nginx"
# nginx's worker runs as another user: it must be able to read the file.
chmod 755 "$work"
cp "$root/resources/payload/pac/all.pac" "$work/pac/"

# Starts a server under Wine and waits for its "port N" line. Its input is a pipe held open
# until the script ends, which is what ends the server.
#   start_wine_server NAME PROGRAM ARGUMENT FIRST_PORT
# Sets port to the port it listens on.
start_wine_server() {
  local name="$1" program="$2" argument="$3" first_port="$4" input
  mkfifo "$work/$name.in"
  wine "$build/benchmarks/$program" "$argument" "$first_port" <"$work/$name.in" >"$work/$name.out" 2>&1 &
  wine_pids+=($!)
  exec {input}>"$work/$name.in"
  for _ in $(seq 120); do grep -q "^port" "$work/$name.out" 2>/dev/null && break; sleep 0.5; done
  port="$(sed -n 's/^port \([0-9]*\).*/\1/p' "$work/$name.out")"
  [ -n "$port" ] || { echo "$name did not start" >&2; cat "$work/$name.out" >&2; exit 1; }
}
start_wine_server pac-server DrelkPacServe.exe "Z:$work/pac" 18181
pac_port="$port"
start_wine_server bare-server DrelkBareServe.exe "Z:$work/pac/all.pac" 18281
bare_port="$port"

nginx_port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
cat >"$work/nginx/nginx.conf" <<CONF
worker_processes 1;
daemon off;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/pac;
  }
}
CONF
nginx -c "$work/nginx/nginx.conf" -p "$work/nginx" &
nginx_pid=$!
for _ in $(seq 50); do curl -sf -o /dev/null "http://127.0.0.1:$nginx_port/all.pac" && break; sleep 0.1; done

echo "all.pac ($(stat -c %s "$work/pac/all.pac") bytes), ${seconds}s per run, 'Connection: close'"
printf "%-12s %12s %14s %12s\n" server connections requests/s p99
for connections in 1 8 64; do
  threads=$((connections < 4 ? connections : 4))
  for server in "PAC server:$pac_port" "bare:$bare_port" "nginx:$nginx_port"; do
    name="${server%%:*}"
    port="${server##*:}"
    out="$(wrk -t "$threads" -c "$connections" -d "${seconds}s" --latency -H "Connection: close" \
           "http://127.0.0.1:$port/all.pac")"
    rps="$(echo "$out" | awk '/Requests\/sec/ {print $2}')"
    p99="$(echo "$out" | awk '$1 == "99%" {print $2}')"
    errors="$(echo "$out" | awk '/Non-2xx|Socket errors/ {print}' | tr '\n' ' ')"
    printf "%-12s %12s %14s %12s %s\n" "$name" "$connections" "$rps" "$p99" "$errors"
  done
done
