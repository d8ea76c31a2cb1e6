#!/usr/bin/env bash
# Prints the Windows executable's size stripped (the goal is at most 1.5 MB, embedded page
# included) and its memory once idle under Wine, in the Wine session of the tests
# (tests/windows/wine_session.sh). Run after scripts/test-windows.sh, which builds build-win/:
#   bash bench/windows/run.sh
# The memory is the resident set of the Wine process running the host, a few seconds after it
# listens; Wine's own libraries are part of it, so it is an upper bound on Windows' figure.
set -euo pipefail
cd "$(dirname "$0")/../.."
exe=build-win/vezizov-ai.exe
stripped="$(mktemp --suffix=.exe)"
trap 'rm -f "$stripped"' EXIT
x86_64-w64-mingw32-strip -o "$stripped" "$exe"
awk -v b="$(stat -c %s "$stripped")" 'BEGIN { printf "stripped .exe: %d bytes (%.2f MB)\n", b, b / 1e6 }'

export VEZIZOV_RECORD='Z:\dev\null'
bash scripts/in-netns.sh bash -c '
  source tests/windows/wine_session.sh build-win
  wine "$1" &
  host=$!
  for _ in $(seq 1 600); do
    curl -s -o /dev/null -m 1 http://127.0.0.1:43871/ && break
    sleep 0.1
  done
  for target in / /news.html /gpt.png; do curl -s -o /dev/null http://127.0.0.1:43871$target; done
  sleep 3
  echo "idle memory under Wine: $(awk "/VmRSS/ {print \$2, \$3}" /proc/$host/status) resident"
  kill -9 "$host"
  wait "$host" 2>/dev/null || true
' bash "$exe"
