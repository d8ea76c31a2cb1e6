#!/usr/bin/env bash
# Resident memory the host adds per 1,000 idle kept-alive connections: starts the given binary,
# answers one HEAD / on a warm-up connection, then opens 2,000 connections that each have one
# HEAD / answered and stay open, and prints the resident memory before and after, and the
# difference per 1,000. Three rounds, each after the previous one's connections are closed, show
# whether the memory is taken again or reused.
#
#   bash bench/host/idle_memory.sh <path to vezizov-ai> [connections]
#
# Runs in a private network namespace (scripts/in-netns.sh). Goal: <= 1 MB per 1,000.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
binary="$(realpath "$1")"
count="${2:-2000}"
if [[ -z "${VEZIZOV_BENCH_NETNS:-}" ]]; then
  exec env VEZIZOV_BENCH_NETNS=1 bash "$root/scripts/in-netns.sh" bash "$0" "$binary" "$count"
fi
port=43871
ulimit -n "$(ulimit -Hn)"

work="$(mktemp -d /tmp/vezizov-idle-memory.XXXXXX)"
host_pid=""
holder_pid=""
cleanup() {
  [[ -n "$holder_pid" ]] && kill "$holder_pid" 2>/dev/null || true
  [[ -n "$host_pid" ]] && kill "$host_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
source "$root/bench/host/state.sh"

printf '#!/bin/sh\nexit 0\n' > "$work/browser"
chmod +x "$work/browser"
BROWSER="$work/browser" "$binary" &
host_pid=$!
await_answer -o /dev/null "http://127.0.0.1:$port/"
head_request=$'HEAD / HTTP/1.1\r\nHost: 127.0.0.1:43871\r\n\r\n'
base_fds=$(host_fds)
hold "$port" 1 "$head_request" answered && release

printf '%-8s %12s %12s %14s %8s\n' round "before MB" "after MB" "MB per 1,000" threads
for round in 1 2 3; do
  before=$(settled_rss)
  hold "$port" "$count" "$head_request" answered
  after=$(settled_rss)
  threads=$(host_threads)
  release
  awk -v r="$round" -v b="$before" -v a="$after" -v n="$count" -v t="$threads" 'BEGIN {
    printf "%-8d %12.2f %12.2f %14.2f %8d\n", r, b / 1024, a / 1024, (a - b) / 1024 * 1000 / n, t }'
done
