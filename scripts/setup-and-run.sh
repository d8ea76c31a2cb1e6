#!/usr/bin/env bash
# Installs what the program needs, builds it in build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# The page's libraries (Markdown, formulas, code colouring), bundled into the page by the build.
npm ci --omit=dev --no-audit --no-fund
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVEZIZOV_BUILD_TESTS=OFF
cmake --build build -j"$(nproc)"
exec ./build/vezizov-ai
