#!/usr/bin/env bash
# Runs the WinHTTP fetcher's tests under Wine against the scripted news site on loopback, with a
# certificate authority made for this run.
#   run_fetcher_test.sh <winhttp_fetcher_test.exe> [gtest arguments]
# (WINEPREFIX set; inside scripts/in-netns.sh)
set -euo pipefail
test_exe="$1"
here="$(cd "$(dirname "$0")" && pwd)"
news="$here/../news"
work="$(mktemp -d /tmp/vezizov-winhttp-XXXXXX)"
site=""
cleanup() {
  if [[ -n "$site" ]]; then kill "$site" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

bash "$news/make_test_ca.sh" "$work"
: > "$work/requests.log"
python3 "$news/origin_server.py" --cert "$work/server.pem" --key "$work/server.key" \
  --log "$work/requests.log" > "$work/ports" &
site=$!
for _ in $(seq 1 100); do
  [[ $(wc -l < "$work/ports") -ge 2 ]] && break
  sleep 0.1
done
windows() { printf 'Z:%s' "${1//\//\\}"; }
export VEZIZOV_ORIGIN_HTTP_PORT="$(awk '$1 == "HTTP" {print $2}' "$work/ports")"
export VEZIZOV_ORIGIN_HTTPS_PORT="$(awk '$1 == "HTTPS" {print $2}' "$work/ports")"
export VEZIZOV_ORIGIN_LOG="$(windows "$work/requests.log")"
WINEDEBUG="${WINEDEBUG:--all}" timeout 600 wine "$test_exe" "${@:2}"
