#!/usr/bin/env bash
# The Windows executable under Wine: cross-builds it (build-win/), prepares a Wine prefix in the
# build folder, and runs the host's HTTP, second-start and launcher checks against the .exe and
# the WinHTTP fetcher's tests against local servers. Expects the Linux build in build/ (for the
# host's integration tests) and the test packages (scripts/install-deps.sh --test).
set -euo pipefail
cd "$(dirname "$0")/.."
identity="$PWD/build/test-apk-identity.json"
bash scripts/build-windows.sh -DVEZIZOV_APK_IDENTITY="$identity"

export WINEPREFIX="$PWD/build-win/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
bash tests/windows/prepare_prefix.sh "$WINEPREFIX" build-win/recorder.exe
status=0
VEZIZOV_BIN="$PWD/build-win/vezizov-ai.exe" bash scripts/in-netns.sh \
  build/host_integration_tests || status=1
bash scripts/in-netns.sh bash tests/windows/run_fetcher_test.sh build-win/winhttp_fetcher_test.exe ||
  status=1
# The prefix's own server ends now rather than lingering after the tests.
wineserver -k 2>/dev/null || true
exit "$status"
