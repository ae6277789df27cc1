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
serve_pid=""
bare_pid=""
nginx_pid=""
cleanup() {
  [ -n "$serve_pid" ] && kill "$serve_pid" 2>/dev/null || true
  [ -n "$bare_pid" ] && kill "$bare_pid" 2>/dev/null || true
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/pac" "$work/nginx"
# nginx's worker runs as another user: it must be able to read the file.
chmod 755 "$work"
cp "$root/resources/payload/pac/all.pac" "$work/pac/"

# The PAC server: its input is a pipe held open until the end.
mkfifo "$work/serve.in"
wine "$build/benchmarks/DrelkPacServe.exe" "Z:$work/pac" 18181 <"$work/serve.in" >"$work/serve.out" 2>&1 &
serve_pid=$!
exec 7>"$work/serve.in"
for _ in $(seq 120); do grep -q "^port" "$work/serve.out" 2>/dev/null && break; sleep 0.5; done
pac_port="$(sed -n 's/^port \([0-9]*\).*/\1/p' "$work/serve.out")"
[ -n "$pac_port" ] || { echo "PAC server did not start" >&2; cat "$work/serve.out" >&2; exit 1; }

# The bare server: the same way.
mkfifo "$work/bare.in"
wine "$build/benchmarks/DrelkBareServe.exe" "Z:$work/pac/all.pac" 18281 <"$work/bare.in" >"$work/bare.out" 2>&1 &
bare_pid=$!
exec 8>"$work/bare.in"
for _ in $(seq 120); do grep -q "^port" "$work/bare.out" 2>/dev/null && break; sleep 0.5; done
bare_port="$(sed -n 's/^port \([0-9]*\).*/\1/p' "$work/bare.out")"
[ -n "$bare_port" ] || { echo "bare server did not start" >&2; cat "$work/bare.out" >&2; exit 1; }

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
exec 7>&-
exec 8>&-
