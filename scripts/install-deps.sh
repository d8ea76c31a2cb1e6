#!/usr/bin/env bash
# Installs the Debian packages the program needs; with --test, also what the tests,
# fuzzers and benchmarks need. Idempotent: packages already present are skipped by apt.
set -euo pipefail

# `file` is what cpack's Debian generator reads the executable's dependencies with.
run_pkgs=(build-essential cmake pkg-config libboost1.81-dev libcurl4-openssl-dev zlib1g-dev
          openssl ca-certificates python3 esbuild file)
# npm installs the page's libraries pinned in package-lock.json. A Node.js that came with its own
# npm is kept; Debian's npm would conflict with it.
command -v npm >/dev/null || run_pkgs+=(nodejs npm)
test_pkgs=(chromium clang-format-14 libexpat1-dev libre2-dev libgtest-dev libgmock-dev
           libbenchmark-dev clang-14 libclang-rt-14-dev curl nginx wrk hyperfine
           python3-feedparser apksigner aapt dexdump libsmali-java default-jre-headless unzip
           iproute2 util-linux procps desktop-file-utils g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
           wine wine64)

pkgs=("${run_pkgs[@]}")
if [[ "${1:-}" == "--test" ]]; then
  pkgs+=("${test_pkgs[@]}")
fi

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
