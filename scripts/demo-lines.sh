#!/usr/bin/env bash
# Sourced (by run-client.sh): the demo lines' servers. Debian's ss-server runs natively on
# every address and port of the local service's line list (read from its list archive),
# with the demo account's connection password as key, so that the client connects in the
# high-speed mode through the engine stand-in. Logs and ids in $build/demo-lines/.
#   demo_lines_start [service port]   # the service must answer already
#   demo_lines_stop                   # ends the servers it started, by their recorded ids
: "${build:?build is set by build.sh}"
# The "demo" account's connection password (testtools/localservice/ServiceData.cpp).
DEMO_LINE_KEY=vpn_demo_pw
# A server that outlives its demo ends by itself.
DEMO_LINE_LIFE_S=86400

_demo_lines_dir() { echo "$build/demo-lines"; }

# "ADDRESS PORT METHOD" for each address of each line, once each.
_demo_line_endpoints() {
  python3 - "$1" <<'PY'
import io, json, re, sys, urllib.request, zipfile
archive = urllib.request.urlopen(sys.argv[1], timeout=30).read()
document = json.loads(zipfile.ZipFile(io.BytesIO(archive)).read("serverlist.json"))
seen = set()
for area in document["list"]:
    for line in area["list"]:
        hosts = [h for h in re.split(r"[,\uff0c ]+", line["ip"]) if h]
        ports = line["port"].split(",")
        methods = line["shadowsocks_contype"].split(",")
        for i, host in enumerate(hosts):
            entry = (host, ports[min(i, len(ports) - 1)], methods[min(i, len(methods) - 1)])
            if host.startswith("127.") and entry not in seen:
                seen.add(entry)
                print(*entry)
PY
}

demo_lines_start() {
  local port="${1:-${DRELK_SERVICE_PORT:-18080}}"
  local dir endpoints address line_port method
  dir="$(_demo_lines_dir)"
  demo_lines_stop
  mkdir -p "$dir"
  endpoints="$(_demo_line_endpoints "http://127.0.0.1:$port/files/serverlist.zip")" || {
    echo "demo-lines: the line list could not be read from the service" >&2
    return 1
  }
  while read -r address line_port method; do
    timeout "$DEMO_LINE_LIFE_S" ss-server -s "$address" -p "$line_port" -k "$DEMO_LINE_KEY" -m "$method" -v \
      >"$dir/ss-$address-$line_port.log" 2>&1 </dev/null &
    echo $! >>"$dir/pids"
  done <<<"$endpoints"
  echo "demo-lines: $(wc -l <<<"$endpoints") ss-server endpoints (logs: $dir)"
}

demo_lines_stop() {
  local dir
  dir="$(_demo_lines_dir)"
  if [ -f "$dir/pids" ]; then
    while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$dir/pids"
    rm -f "$dir/pids"
  fi
}
