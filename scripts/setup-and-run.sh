#!/usr/bin/env bash
# Installs what the program needs, builds it in build/ and starts it. The first run also makes
# the user's own signing identity for the page's Android packages (kept and reused afterwards, so
# that installed apps can be updated by later packages).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
identity="${VEZIZOV_APK_IDENTITY:-$HOME/.config/vezizov-ai/apk-identity.json}"
bash tools/identity/make_identity.sh "$identity"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVEZIZOV_BUILD_TESTS=OFF -DVEZIZOV_APK_IDENTITY="$identity"
cmake --build build -j"$(nproc)"
exec ./build/vezizov-ai
