#!/usr/bin/env bash
# The Windows executable under Wine: cross-builds it (build-win/) and, in a private network
# namespace, runs the host's HTTP, second-start and launcher checks against the .exe and the
# WinHTTP fetcher's tests against local servers (tests/windows/run_under_wine.sh). Expects the
# Linux build in build/ (for the host's integration tests) and the test packages
# (scripts/install-deps.sh --test).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-windows.sh
bash scripts/in-netns.sh bash tests/windows/run_under_wine.sh build-win build
