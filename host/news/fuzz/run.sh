#!/usr/bin/env bash
# Builds the news libFuzzer harnesses with clang-14 (address and undefined-behaviour sanitizers)
# and runs them over their corpus in host/news/fuzz/corpus/<name>.
#   host/news/fuzz/run.sh                      the repeatable check CI runs: every corpus input,
#                                              then a fixed number of mutations from a fixed seed
#   host/news/fuzz/run.sh --explore [seconds]  open-ended search with a fresh seed (default 600 s
#                                              per harness); an input that breaks a harness is
#                                              written into its corpus folder as crash-<sha1>, to
#                                              commit as a regression case once the fault is fixed
# The build goes to $VEZIZOV_FUZZ_BUILD (default: build-fuzz beside build/). New coverage found
# on the way stays in a temporary folder.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../../.." && pwd)"
build="${VEZIZOV_FUZZ_BUILD:-$repo/build-fuzz}"
harnesses=(decode_feed clean discover endpoint)
# The repeatable run: same seed, same number of mutations, so a commit that passes once passes
# again on any machine.
seed=1
runs=60000

mode=check
seconds=600
if [[ "${1:-}" == "--explore" ]]; then
  mode=explore
  seconds="${2:-600}"
elif (($#)); then
  echo "usage: $0 [--explore [seconds]]" >&2
  exit 2
fi

CC=clang-14 CXX=clang++-14 cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEZIZOV_FUZZ=ON -DVEZIZOV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${harnesses[@]/%/_fuzzer}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for name in "${harnesses[@]}"; do
  corpus="$repo/host/news/fuzz/corpus/$name"
  common=(-timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1)
  if [[ "$mode" == check ]]; then
    echo "fuzz: $name, corpus and $runs mutations from seed $seed"
    args=("${common[@]}" -seed="$seed" -runs="$runs" -artifact_prefix="$work/")
  else
    echo "fuzz: $name, exploring for ${seconds}s"
    args=("${common[@]}" -max_total_time="$seconds" -artifact_prefix="$corpus/")
  fi
  mkdir -p "$work/$name"
  if ! "$build/${name}_fuzzer" "${args[@]}" "$work/$name" "$corpus" >"$work/$name.log" 2>&1; then
    tail -n 60 "$work/$name.log" >&2
    echo "fuzz: $name failed" >&2
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$work/$name.log" | sed 's/^/  /'
done
echo "fuzz: all ${#harnesses[@]} harnesses passed ($mode)"
