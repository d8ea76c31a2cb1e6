#!/usr/bin/env bash
# Builds the news libFuzzer harnesses with clang-14 (address and undefined-behaviour sanitizers)
# and runs each for a fixed time over its corpus in host/news/fuzz/corpus/<name>.
#   host/news/fuzz/run.sh [seconds-per-harness]     (default 20)
# The build goes to $VEZIZOV_FUZZ_BUILD (default: build-fuzz beside build/). New inputs the fuzzer
# finds stay in a temporary folder; a crash leaves its input in the current folder and fails.
set -euo pipefail
seconds="${1:-20}"
repo="$(cd "$(dirname "$0")/../../.." && pwd)"
build="${VEZIZOV_FUZZ_BUILD:-$repo/build-fuzz}"
harnesses=(decode_feed clean discover endpoint)

CC=clang-14 CXX=clang++-14 cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEZIZOV_FUZZ=ON -DVEZIZOV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target "${harnesses[@]/%/_fuzzer}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for name in "${harnesses[@]}"; do
  mkdir -p "$work/$name"
  echo "fuzzing $name for ${seconds}s"
  if ! "$build/${name}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 "$work/$name" "$repo/host/news/fuzz/corpus/$name" >"$work/$name.log" 2>&1; then
    tail -n 60 "$work/$name.log" >&2
    echo "fuzz: $name failed" >&2
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$work/$name.log" | sed 's/^/  /'
done
echo "fuzz: all ${#harnesses[@]} harnesses ran ${seconds}s each without a failure"
