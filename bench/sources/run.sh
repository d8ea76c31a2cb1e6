#!/usr/bin/env bash
# The user's source list, timed through the real host (prints figures, passes or fails nothing):
#  1. adding a source whose origin answers at once: the POST's time beside the time of fetching
#     the same feed straight from the origin; the difference is the host's own share (checking,
#     decoding, the file written and flushed); then a preview, which does all but keep the list,
#     and the file's write made alone beside each add on the same disk, which tell the write's
#     share (its two flushes) from the rest;
#  2. GET /api/sources with 200 sources.
# Runs in a private network namespace; the host is $VEZIZOV_BIN, else build-sources/vezizov-ai.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
host_bin="${VEZIZOV_BIN:-$repo/build-sources/vezizov-ai}"
exec bash "$repo/scripts/in-netns.sh" python3 "$repo/bench/sources/sources_bench.py" "$host_bin"
