#!/usr/bin/env bash
# Sourced (by run-client.sh): starts and stops the local web service,
# DrelkLocalService.exe, under Wine in the background on 127.0.0.1. The service ends when
# its standard input closes, so it is fed by a pipe whose writer is a sleep; stopping
# ends that sleep. Its output goes to $build/local-service/service.log.
#   local_service_start [port]   # default DRELK_SERVICE_PORT or 18080; waits until it answers
#   local_service_stop
# With DRELK_OFFER_UPDATE=1 the service offers the next client version, the build's
# update demo ($build/update-demo/DrelkVpn.exe), as a software update.
_ls_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$_ls_root/scripts/wine-env.sh"
: "${build:=${DRELK_BUILD_DIR:-$_ls_root/build}}"
# A start under the i386 emulator takes several seconds.
LOCAL_SERVICE_START_WAIT_S=90
LOCAL_SERVICE_STOP_WAIT_S=20

_local_service_dir() { echo "$build/local-service"; }

_local_service_exe() {
  local candidate
  for candidate in "$build/bin/DrelkLocalService.exe" "$build/testtools/DrelkLocalService.exe"; do
    [ -f "$candidate" ] && { echo "$candidate"; return 0; }
  done
  echo "local-service: DrelkLocalService.exe not built in $build" >&2
  return 1
}

# True when the service answers on 127.0.0.1:port (without curl: when anything listens).
_local_service_answers() {
  local port="$1"
  if command -v curl >/dev/null 2>&1; then
    curl -sf -o /dev/null --max-time 2 "http://127.0.0.1:$port/ic.asp"
  else
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null
  fi
}

local_service_start() {
  local port="${1:-${DRELK_SERVICE_PORT:-18080}}"
  local dir exe pid
  local -a offer=()
  dir="$(_local_service_dir)"
  exe="$(_local_service_exe)" || return 1
  if [ "${DRELK_OFFER_UPDATE:-0}" = 1 ]; then
    offer=(--offer-update "$(winepath -w "$build/update-demo/DrelkVpn.exe")")
  fi
  local_service_stop
  if _local_service_answers "$port"; then
    echo "local-service: 127.0.0.1:$port is already taken by another program" >&2
    return 1
  fi
  mkdir -p "$dir"
  { sleep 2147483647 & echo $! >"$dir/stdin.pid"; wait; } |
    wine "$exe" --port "$port" "${offer[@]}" >"$dir/service.log" 2>&1 &
  echo $! >"$dir/service.pid"
  pid="$(cat "$dir/service.pid")"
  local waited
  for ((waited = 0; waited < LOCAL_SERVICE_START_WAIT_S * 2; waited++)); do
    if _local_service_answers "$port"; then
      echo "local-service: http://127.0.0.1:$port (log: $dir/service.log)"
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.5
  done
  echo "local-service: the service did not answer on 127.0.0.1:$port" >&2
  cat "$dir/service.log" >&2 2>/dev/null || true
  local_service_stop
  return 1
}

local_service_stop() {
  local dir pid waited
  dir="$(_local_service_dir)"
  if [ -f "$dir/stdin.pid" ]; then
    kill "$(cat "$dir/stdin.pid")" 2>/dev/null || true
    rm -f "$dir/stdin.pid"
  fi
  [ -f "$dir/service.pid" ] || return 0
  pid="$(cat "$dir/service.pid")"
  # Its input has closed: it ends by itself; past the wait it is ended by its id.
  for ((waited = 0; waited < LOCAL_SERVICE_STOP_WAIT_S * 10; waited++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  rm -f "$dir/service.pid"
}
