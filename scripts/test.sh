#!/usr/bin/env bash
# Installs what the tests need, builds everything in build/ and runs every test: the host's tests through ctest, the same checks against the Windows
# executable under Wine (build-win/), a repeatable fuzzing run of the news
# decoding, then the page's tests in headless Chromium. Where the system's Node is older than the
# test tools need, a pinned Node is installed into tools/node first (scripts/use-node.sh).
# The tests run in a private network namespace (scripts/in-netns.sh): they use the app's fixed
# port without touching a running instance, and no test traffic leaves the machine. Everything
# runs under the C.UTF-8 locale, whatever the caller's (scripts/utf8-locale.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/utf8-locale.sh

bash scripts/install-deps.sh --test
source scripts/use-node.sh
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund

mkdir -p build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"

bash scripts/in-netns.sh ctest --test-dir build --output-on-failure -j"$(nproc)"
# The Windows executable, cross-built and checked under Wine: the host's integration tests
# against the .exe and the WinHTTP fetcher's tests (a few minutes; the first run makes the prefix).
bash scripts/test-windows.sh
# The tests' identity files and the committed DEX stub, checked by the real Android tools.
node --test tests/apk/*.test.js
# The news decoder, clean, discovery and the endpoint loop under libFuzzer: the corpus and a
# fixed number of mutations from a fixed seed, the same on every run.
bash scripts/in-netns.sh bash host/news/fuzz/run.sh
# The page tests' host: the same sources with its news origins on the loopback ports where the
# tests' news site answers (tests/page/support/news-site.js), and the page's AI services on the
# ports of the tests' streaming stand-ins (tests/page/support/ai-stand-ins.js). Its own build
# folder keeps these addresses out of build/'s settings.
page_origins=()
port=47811
for id in KORE GIZRA HM EMESS CAT; do
  page_origins+=("-DVEZIZOV_NEWS_${id}_ORIGIN=http://127.0.0.1:$port")
  port=$((port + 1))
done
port=47821
for id in GEMINI ANTHROPIC OPENAI XAI; do
  page_origins+=("-DVEZIZOV_AI_${id}_ORIGIN=http://127.0.0.1:$port")
  port=$((port + 1))
done
cmake -S . -B build/page-host -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEZIZOV_BUILD_TESTS=OFF \
  "${page_origins[@]}"
cmake --build build/page-host -j"$(nproc)" --target vezizov-ai
VEZIZOV_BIN="$PWD/build/page-host/vezizov-ai" bash scripts/in-netns.sh \
  npx playwright test --config tests/page/playwright.config.js
