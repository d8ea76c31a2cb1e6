#!/usr/bin/env bash
# Runs the WinHTTP fetcher's tests under Wine against the scripted news site on loopback, with a
# certificate authority made for this run: first every test but the WinHttps ones, with the
# authority unknown; then those, with it trusted. Wine builds its root store from the machine's
# bundle, so the second run gets, in a mount namespace of its own, a bundle that adds the
# authority; the machine's file is not touched.
#   run_fetcher_test.sh <winhttp_fetcher_test.exe> [gtest arguments for the first run]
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
export WINEDEBUG="${WINEDEBUG:--all}"
status=0
timeout 600 wine "$test_exe" --gtest_filter='-WinHttps*' "${@:2}" || status=1

bundle=/etc/ssl/certs/ca-certificates.crt
cat "$bundle" "$work/ca.pem" > "$work/bundle.crt"
if unshare -m true 2>/dev/null; then
  VEZIZOV_ORIGIN_CA_TRUSTED=1 timeout 600 unshare -m bash -c \
    'mount --bind "$1" "$2" && exec wine "$3" --gtest_filter="WinHttps*"' \
    bash "$work/bundle.crt" "$bundle" "$test_exe" || status=1
else
  echo "no mount namespace here: HTTPS with a trusted authority is not checked under Wine" >&2
fi
exit "$status"
