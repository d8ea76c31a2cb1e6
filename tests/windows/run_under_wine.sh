#!/usr/bin/env bash
# Runs the Windows checks in one Wine session (wine_session.sh): the host's integration tests
# against the .exe, then the WinHTTP fetcher's tests against the local news site.
#   run_under_wine.sh <build-win> <linux build>   (inside scripts/in-netns.sh)
set -euo pipefail
linux="$(cd "$2" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
step() { printf 'wine: %s in %d s\n' "$1" "$((SECONDS - mark))"; mark=$SECONDS; }
mark=$SECONDS
source "$here/wine_session.sh" "$1"
step "session ready"

status=0
VEZIZOV_BIN="$wine_build/vezizov-ai.exe" timeout 900 "$linux/host_integration_tests" || status=1
step "host integration tests against the .exe"
bash "$here/run_fetcher_test.sh" "$wine_build/winhttp_fetcher_test.exe" || status=1
step "WinHTTP fetcher tests"
exit "$status"
