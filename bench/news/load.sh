#!/usr/bin/env bash
# The host under load (run by run.sh inside a private network namespace):
#   load.sh HOST_BINARY SILENT_PORT
# Measures GET / with wrk while idle, while 32 /api/news calls wait on the silent site, and idle
# again (on a shared machine the two idle figures show the noise), and the host's resident memory. Everything it starts it stops by process id.
set -euo pipefail
host_bin="$1"
silent_port="$2"
here="$(cd "$(dirname "$0")" && pwd)"
app="http://127.0.0.1:43871"
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

python3 "$here/silent_server.py" "$silent_port" 120 & pids+=($!)
BROWSER=true "$host_bin" & host=$!; pids+=($host)
for _ in $(seq 100); do curl -s -o /dev/null "$app/" && break; sleep 0.1; done

rss() { awk '/VmRSS/{print $2 " kB"}' "/proc/$host/status"; }
p99() { wrk -t2 -c16 -d10s --latency "$app/" | awk '/Latency Distribution/{d=1} d && /99%/{print $2; exit}'; }

echo "resident memory idle: $(rss)"
idle="$(p99)"
echo "GET / p99 idle: $idle"

calls="$(mktemp -d)"
start=$(date +%s.%N)
for i in $(seq 32); do
  curl -s -o /dev/null -w '%{http_code} %{time_total}\n' -m 120 "$app/api/news?id=kore" >"$calls/$i" &
  pids+=($!)
done
sleep 1
loaded="$(p99)"
echo "GET / p99 while 32 /api/news calls wait: $loaded"
echo "resident memory with 32 waiting calls: $(rss)"
wait "${pids[@]:2}" 2>/dev/null || true
echo "the 32 calls: $(cat "$calls"/* | awk '{n[$1]++; if ($2>max) max=$2} END {for (s in n) printf "%d x %s, ", n[s], s; printf "slowest %.1f s", max}')"
echo "resident memory after: $(rss)"
echo "GET / p99 idle again: $(p99)"
rm -rf "$calls"
