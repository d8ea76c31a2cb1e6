#!/usr/bin/env bash
# Prints the Windows executable's size stripped (the goal is at most 1.5 MB, embedded page
# included) and its memory once idle under Wine, in the Wine session of the tests
# (tests/windows/wine_session.sh). Run after scripts/test-windows.sh, which builds build-win/:
#   bash bench/windows/run.sh
# The memory is read from /proc a few seconds after the host has served GET /, the channel page
# and an avatar: the resident set of the Wine process running the host (Wine's own libraries are
# part of it, so it is an upper bound on Windows' figure), and apart from it that of the session's
# wineserver, which Wine's programs share. Every wait is bounded.
set -euo pipefail
cd "$(dirname "$0")/../.."
exe=build-win/vezizov-ai.exe
stripped="$(mktemp --suffix=.exe)"
trap 'rm -f "$stripped"' EXIT
x86_64-w64-mingw32-strip -o "$stripped" "$exe"
awk -v b="$(stat -c %s "$stripped")" 'BEGIN { printf "stripped .exe: %d bytes (%.2f MB)\n", b, b / 1e6 }'

export VEZIZOV_RECORD='Z:\dev\null'
bash scripts/in-netns.sh bash -c '
  set -euo pipefail
  source tests/windows/wine_session.sh build-win

  # A process of this session (its environment names this prefix) whose name matches the pattern;
  # Wine names the process of a program after its .exe.
  session_process() {
    local dir
    for dir in /proc/[0-9]*; do
      grep -qE "$1" "$dir/comm" 2>/dev/null || continue
      tr "\0" "\n" < "$dir/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
      echo "${dir#/proc/}"
      return 0
    done
    return 1
  }
  memory() {
    awk "/^(VmRSS|RssAnon|RssFile):/ { kib[\$1] = \$2 }
         END { printf \"%d KiB resident (%d KiB private, %d KiB of mapped files)\n\",
               kib[\"VmRSS:\"], kib[\"RssAnon:\"], kib[\"RssFile:\"] }" \
      "/proc/$1/status"
  }

  wine "$1" &
  started=$!
  disown "$started"  # ended with kill -9 below, which the shell would otherwise report
  served=""
  for _ in $(seq 1 600); do
    curl -s -o /dev/null -m 1 http://127.0.0.1:43871/ && { served=1; break; }
    sleep 0.1
  done
  if [[ -z "$served" ]]; then
    echo "the host did not answer within 60 s" >&2
    kill -9 "$started" 2>/dev/null || true
    exit 1
  fi
  for target in / /news.html /gpt.png; do
    curl -s -o /dev/null -m 5 -H "Accept-Encoding: gzip" "http://127.0.0.1:43871$target"
  done
  sleep 3
  host="$(session_process "^vezizov-ai\.exe$")"
  server="$(session_process "^wineserver")"
  echo "idle memory under Wine, the host: $(memory "$host")"
  echo "idle memory under Wine, wineserver: $(memory "$server")"
  kill -9 "$host" "$started" 2>/dev/null || true
' bash "$exe"
