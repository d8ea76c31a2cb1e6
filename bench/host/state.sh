# Helpers of the host benchmarks (sourced): each brings the host into a state and waits, bounded,
# until it is really there, so that a figure read afterwards belongs to that state. They use the
# callers' variables `work` (a scratch folder), `host_pid` and `holder_pid`.

# Waits up to 10 s for `curl` to succeed with the given arguments.
await_answer() {
  for _ in $(seq 200); do curl -sf "$@" && return 0; sleep 0.05; done
  echo "no answer from $*" >&2
  return 1
}

# Opens `count` connections to `port`, sends `request` on each (may be empty) and, with
# `answered`, reads every answer's head; returns once all of that is done (at most 90 s) and
# leaves the holder keeping the connections open until `release`.
hold() {
  local port="$1" count="$2" request="$3" answered="${4:-}"
  rm -f "$work/held"
  python3 "$(dirname "${BASH_SOURCE[0]}")/hold.py" "$port" "$count" "$request" "$work/held" \
    $answered &
  holder_pid=$!
  for _ in $(seq 900); do
    [[ -f "$work/held" ]] && return 0
    kill -0 "$holder_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "the holder did not open its $count connections" >&2
  return 1
}

# Closes the held connections and waits up to 10 s until the host has let them go: its descriptor
# count is back to `base_fds` (the caller's count with no connection held).
release() {
  kill "$holder_pid" 2>/dev/null || true
  wait "$holder_pid" 2>/dev/null || true
  holder_pid=""
  for _ in $(seq 100); do
    (( $(host_fds) <= ${base_fds:-0} + 2 )) && return 0
    sleep 0.1
  done
}

host_threads() { awk '/^Threads:/ { print $2 }' "/proc/$host_pid/status"; }
host_rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$host_pid/status"; }
host_fds() { ls "/proc/$host_pid/fd" | wc -l; }

# The host's resident memory (kB) once it has stopped changing: the same figure twice, 200 ms
# apart (at most 5 s).
settled_rss() {
  local last now
  last=$(host_rss)
  for _ in $(seq 25); do
    sleep 0.2
    now=$(host_rss)
    [[ "$now" == "$last" ]] && break
    last=$now
  done
  echo "$last"
}

# Waits up to 30 s until the host runs at least `count` threads.
await_threads() {
  for _ in $(seq 300); do
    (( $(host_threads) >= $1 )) && return 0
    sleep 0.1
  done
  echo "the host did not reach $1 threads" >&2
  return 1
}
