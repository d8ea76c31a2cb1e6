#!/usr/bin/env bash
# Cross-builds the Windows executable build-win/vezizov-ai.exe with mingw-w64, and the test
# programs that run under Wine. Extra arguments are passed to CMake's configure step (for
# example -DVEZIZOV_NEWS_KORE_ORIGIN=...).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build build-win -j"$(nproc)"
