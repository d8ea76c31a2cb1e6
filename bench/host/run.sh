#!/usr/bin/env bash
# Host benchmark: prints, from one run, the stripped Release binary's size, its resident memory
# after start-up, the time from exec to the first 200 answer on GET /, and wrk's requests per
# second and p99 latency on GET / against nginx (its default configuration, serving the same
# index.html bytes on another loopback port), with the ratio; then the same with 2,000 idle
# connections open on each server, and on the host while 200 news calls hang on a news site that
# never answers (a few fetch, the rest are told to come back), with the host's threads and
# resident memory in each state. Each state is reached before it is measured: the idle
# connections have had their HEAD answered, the news calls have their threads running
# (bench/host/state.sh). Last, three floods (bench/host/flood.py): 5,000 connections sending a
# body a byte a second, 200 clients asking for the page twenty times over and never reading, 900
# news calls at once; for each, the 99th percentile of a fresh GET / (a new connection each,
# bench/host/probe.py) while it goes on, the requests that failed, and the host's resident memory
# before, during and after it.
#
#   bash bench/host/run.sh [build-dir]     (default build dir: /tmp/vezizov-bench-host)
#
# Runs in a private network namespace (scripts/in-netns.sh), so the app's port is free and no
# running instance is disturbed. Needs cmake, a compiler, python3, nginx and wrk
# (scripts/install-deps.sh --test). Goals: binary <= 1.5 MB, idle RSS <= 4 MB, first answer
# <= 10 ms, throughput >= nginx, p99 under load <= 2 x idle, <= 1 MB more per 1,000 idle
# connections.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-/tmp/vezizov-bench-host}"
if [[ -z "${VEZIZOV_BENCH_NETNS:-}" ]]; then
  exec env VEZIZOV_BENCH_NETNS=1 bash "$root/scripts/in-netns.sh" bash "$0" "$build"
fi

duration="${WRK_DURATION:-10s}"
connections="${WRK_CONNECTIONS:-32}"
threads="${WRK_THREADS:-2}"
host_port=43871
nginx_port=43872

work="$(mktemp -d /tmp/vezizov-bench.XXXXXX)"
chmod 755 "$work"  # nginx's workers read the page as an unprivileged user
host_pid=""
holder_pid=""
silent_pid=""
flood_pid=""
cleanup() {
  [[ -n "$flood_pid" ]] && kill "$flood_pid" 2>/dev/null || true
  [[ -n "$holder_pid" ]] && kill "$holder_pid" 2>/dev/null || true
  [[ -n "$silent_pid" ]] && kill "$silent_pid" 2>/dev/null || true
  [[ -n "$host_pid" ]] && kill "$host_pid" 2>/dev/null || true
  [[ -f "$work/nginx/nginx.pid" ]] && kill "$(cat "$work/nginx/nginx.pid")" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

source "$root/bench/host/state.sh"

echo "== building Release in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVEZIZOV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target vezizov-ai >/dev/null
strip --strip-all -o "$work/vezizov-ai" "$build/vezizov-ai"
binary_bytes=$(stat -c %s "$work/vezizov-ai")

# A browser that opens nothing, so that start-up is the host's own.
printf '#!/bin/sh\nexit 0\n' > "$work/browser"
chmod +x "$work/browser"

# Exec to first 200 on GET / (median of 20 starts) and resident memory once it answers.
read -r first_ms first_min_ms rss_kb anon_kb < <(python3 - "$work/vezizov-ai" "$work/browser" "$host_port" <<'PY'
import os, socket, statistics, subprocess, sys, time
binary, browser, port = sys.argv[1], sys.argv[2], int(sys.argv[3])
request = b"GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nConnection: close\r\n\r\n" % port
env = dict(os.environ, BROWSER=browser)

def first_answer():
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        try:
            with socket.create_connection(("127.0.0.1", port)) as s:
                s.sendall(request)
                head = s.recv(64)
                if head.startswith(b"HTTP/1.1 200"):
                    return
        except OSError:
            pass
    sys.exit("the host did not answer within 10 s")

def rss_kb(pid):
    fields = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            name, _, value = line.partition(":")
            fields[name] = value.split()[0] if value.split() else ""
    return int(fields["VmRSS"]), int(fields["RssAnon"])

times, rss, anon = [], [], []
for _ in range(20):
    start = time.perf_counter()
    proc = subprocess.Popen([binary], env=env)
    first_answer()
    times.append((time.perf_counter() - start) * 1000)
    time.sleep(0.3)
    total, anonymous = rss_kb(proc.pid)
    rss.append(total)
    anon.append(anonymous)
    proc.kill()
    proc.wait()
print("%.2f %.2f %d %d" % (statistics.median(times), min(times), statistics.median(rss),
                           statistics.median(anon)))
PY
)

# The host under load. Its news calls go through a proxy that accepts and never answers, so a
# news call hangs for its full time-out.
ulimit -n "$(ulimit -Hn)"
silent_port=43873
python3 "$root/bench/news/silent_server.py" "$silent_port" 600 &
silent_pid=$!
BROWSER="$work/browser" https_proxy="http://127.0.0.1:$silent_port" "$work/vezizov-ai" &
host_pid=$!
await_answer -o "$work/index.html" "http://127.0.0.1:$host_port/"
base_fds=$(host_fds)

# nginx as Debian ships it configured, with its prefix, log and pid in the scratch folder, and
# room for the 2,000 idle connections of the second state.
mkdir -p "$work/nginx/html" "$work/nginx/logs"
cp "$work/index.html" "$work/nginx/html/index.html"
chmod -R a+rX "$work/nginx/html"
cat > "$work/nginx/nginx.conf" <<CONF
user www-data;
worker_processes auto;
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log;
worker_rlimit_nofile 8192;
events { worker_connections 4096; }
http {
  sendfile on;
  tcp_nopush on;
  types_hash_max_size 2048;
  include /etc/nginx/mime.types;
  default_type application/octet-stream;
  access_log $work/nginx/logs/access.log;
  gzip on;
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/nginx/html;
    index index.html;
  }
}
CONF
nginx -p "$work/nginx" -c "$work/nginx/nginx.conf"
await_answer -o /dev/null "http://127.0.0.1:$nginx_port/"
cmp -s "$work/index.html" <(curl -sf "http://127.0.0.1:$nginx_port/") ||
  { echo "nginx does not serve the same bytes" >&2; exit 1; }

# "Requests/sec" and the 99% latency in milliseconds from wrk --latency.
measure() {
  wrk -t"$threads" -c"$connections" -d"$duration" --latency "$1" | awk '
    /Requests\/sec/ { rps = $2 }
    $1 == "99%" { v = $2; unit = v; sub(/[0-9.]+/, "", unit); sub(/[a-z]+$/, "", v)
                  p99 = (unit == "us") ? v / 1000 : (unit == "s") ? v * 1000 : v }
    END { printf "%s %.3f\n", rps, p99 }'
}
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
idle_threads=$(host_threads)
idle_rss=$(settled_rss)
read -r host_rps host_p99 < <(measure "http://127.0.0.1:$host_port/")
read -r nginx_rps nginx_p99 < <(measure "http://127.0.0.1:$nginx_port/")
loaded_rss_kb=$(settled_rss)

# Idle connections: each has had one HEAD answered and is kept alive (the host closes a connection
# that sends nothing within 10 s, but keeps an answered one for 60 s; nginx keeps both 75 s).
idle_request=$'HEAD / HTTP/1.1\r\nHost: 127.0.0.1:43871\r\n\r\n'
hold "$host_port" 2000 "$idle_request" answered
conn_threads=$(host_threads)
conn_rss=$(settled_rss)
read -r conn_rps conn_p99 < <(measure "http://127.0.0.1:$host_port/")
release
hold "$nginx_port" 2000 "$idle_request" answered
read -r nginx_conn_rps nginx_conn_p99 < <(measure "http://127.0.0.1:$nginx_port/")
release

# 200 news calls: the first eight hang on threads of their own for their full time-out (five
# attempts of 8 s), the rest are answered 503 at once.
news_request=$'GET /api/news?id=kore HTTP/1.1\r\nHost: 127.0.0.1:43871\r\n\r\n'
base_threads=$(host_threads)
hold "$host_port" 200 "$news_request"
await_threads $((base_threads + 8))
news_threads=$(host_threads)
news_rss=$(host_rss)
read -r news_rps news_p99 < <(measure "http://127.0.0.1:$host_port/")
release

# Each flood: resident memory settled before it, the fresh GET / probe (200 requests) and the
# memory while it goes on, and the memory settled once its connections are gone.
flood() {
  local kind="$1" count="$2" before during after p99 failed
  before=$(settled_rss)
  rm -f "$work/flooded"
  python3 "$root/bench/host/flood.py" "$host_port" "$kind" "$count" "$work/flooded" &
  flood_pid=$!
  for _ in $(seq 900); do
    [[ -f "$work/flooded" ]] && break
    sleep 0.1
  done
  [[ -f "$work/flooded" ]] || { echo "the $kind flood did not start" >&2; exit 1; }
  sleep 2
  read -r p99 failed < <(python3 "$root/bench/host/probe.py" "$host_port" 200)
  during=$(host_rss)
  kill "$flood_pid" 2>/dev/null || true
  wait "$flood_pid" 2>/dev/null || true
  flood_pid=""
  for _ in $(seq 150); do
    (( $(host_fds) <= base_fds + 2 )) && break
    sleep 0.1
  done
  after=$(settled_rss)
  echo "$p99 $failed $before $during $after"
}
read -r body_p99 body_failed body_before body_during body_after < <(flood slow-body 5000)
read -r stall_p99 stall_failed stall_before stall_during stall_after < <(flood stalled 200)
read -r call_p99 call_failed call_before call_during call_after < <(flood news 900)
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

awk -v page="$(stat -c %s "$work/index.html")" -v bin="$binary_bytes" -v rss="$rss_kb" -v anon="$anon_kb" \
    -v loaded="$loaded_rss_kb" -v first="$first_ms" -v firstmin="$first_min_ms" -v hr="$host_rps" -v hp="$host_p99" \
    -v nr="$nginx_rps" -v np="$nginx_p99" -v load="wrk -t$threads -c$connections -d$duration" 'BEGIN {
  printf "\n%-36s %d bytes\n", "page served (GET /)", page
  printf "%-36s %.2f MB (%d bytes)   goal <= 1.5 MB\n", "stripped Release binary", bin / 1048576, bin
  printf "%-36s %.2f MB (%.2f MB of it not file-backed)   goal <= 4 MB\n", \
         "RSS after start-up (median of 20)", rss / 1024, anon / 1024
  printf "%-36s %.2f MB\n", "RSS after the wrk run", loaded / 1024
  printf "%-36s %.2f ms (fastest %.2f ms)   goal <= 10 ms\n", "exec to first 200 (median of 20)", \
         first, firstmin
  printf "%-36s %.0f req/s, p99 %.3f ms\n", "host   " load, hr, hp
  printf "%-36s %.0f req/s, p99 %.3f ms\n", "nginx  " load, nr, np
  printf "%-36s %.2f   goal >= 1\n", "throughput ratio host/nginx", hr / nr
}'
awk -v it="$idle_threads" -v ir="$idle_rss" -v hr="$host_rps" -v hp="$host_p99" \
    -v lr="$loaded_rss_kb" -v ct="$conn_threads" -v cr="$conn_rss" -v crps="$conn_rps" -v cp="$conn_p99" \
    -v ncr="$nginx_conn_rps" -v ncp="$nginx_conn_p99" \
    -v nt="$news_threads" -v nr="$news_rss" -v nrps="$news_rps" -v np="$news_p99" 'BEGIN {
  printf "\n%-36s %8s %10s %8s %9s\n", "state", "req/s", "p99 ms", "threads", "RSS MB"
  printf "%-36s %8.0f %10.3f %8d %9.2f\n", "host idle", hr, hp, it, ir / 1024
  printf "%-36s %8.0f %10.3f %8d %9.2f\n", "host, 2,000 idle connections", crps, cp, ct, cr / 1024
  printf "%-36s %8.0f %10.3f %8s %9s\n", "nginx, 2,000 idle connections", ncr, ncp, "-", "-"
  printf "%-36s %8.0f %10.3f %8d %9.2f\n", "host, 200 news calls (8 fetching)", nrps, np, nt, nr / 1024
  printf "%-36s %.2f   goal >= 1\n", "ratio host/nginx, 2,000 idle", crps / ncr
  printf "%-36s %.2f / %.2f   goal <= 2\n", "p99 / idle p99 (idle conns / news)", cp / hp, np / hp
  printf "%-36s %.2f MB   goal <= 1 MB\n", "RSS per 1,000 idle connections", (cr - lr) / 2 / 1024
}'
awk -v bp="$body_p99" -v bf="$body_failed" -v bb="$body_before" -v bd="$body_during" -v ba="$body_after" \
    -v sp="$stall_p99" -v sf="$stall_failed" -v sb="$stall_before" -v sd="$stall_during" -v sa="$stall_after" \
    -v cp="$call_p99" -v cf="$call_failed" -v cb="$call_before" -v cd="$call_during" -v ca="$call_after" \
    'BEGIN {
  printf "\n%-36s %12s %8s %28s\n", "flood (fresh GET / x 200 during it)", "p99 ms", "failed", "RSS MB before / during / after"
  printf "%-36s %12.3f %8d %14.2f / %5.2f / %5.2f\n", "5,000 bodies a byte a second", bp, bf, bb / 1024, bd / 1024, ba / 1024
  printf "%-36s %12.3f %8d %14.2f / %5.2f / %5.2f\n", "200 readers that never read", sp, sf, sb / 1024, sd / 1024, sa / 1024
  printf "%-36s %12.3f %8d %14.2f / %5.2f / %5.2f\n", "900 news calls at once", cp, cf, cb / 1024, cd / 1024, ca / 1024
}'
echo "load average before / after: $load_before / $load_after (on $(nproc) cores)"
