#!/usr/bin/env bash
# Installs the program for the desktop: what the build needs, a Release build in build-release/,
# the Debian package made from it by cpack, and that package installed with apt (which brings
# its run-time dependencies). The application menu then lists "Vezizov AI". As root, like the
# README's other commands.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# The page's libraries (Markdown, formulas, code colouring), bundled into the page by the build.
npm ci --omit=dev --no-audit --no-fund
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DVEZIZOV_BUILD_TESTS=OFF
cmake --build build-release -j"$(nproc)"
rm -rf build-release/package
cpack --config build-release/CPackConfig.cmake -B build-release/package
export DEBIAN_FRONTEND=noninteractive
apt-get install -y ./build-release/package/vezizov-ai_*.deb
