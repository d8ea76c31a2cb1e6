#!/usr/bin/env bash
# News benchmarks; prints figures, passes or fails nothing.
#  1. decodeFeed + JSON on a 4 MiB RSS document of 2,000 items, against expat's bare parse of the
#     same bytes and against python3-feedparser.
#  2. The host under load: GET / latency (wrk) idle and while 32 /api/news calls wait on a news
#     site that never answers, with the host's resident memory.
# Throughputs are per CPU second (the machine may be shared). The build (Release, every news
# origin pointed at the silent local site) goes to $VEZIZOV_BENCH_BUILD, default build-bench
# beside build/.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
build="${VEZIZOV_BENCH_BUILD:-$repo/build-bench}"
silent_port=47001
# Debian's interpreter, which has python3-feedparser (a python3 earlier on PATH may not).
py=/usr/bin/python3
[[ -x "$py" ]] || py=python3
origin="http://127.0.0.1:$silent_port"

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVEZIZOV_BUILD_TESTS=OFF \
  -DVEZIZOV_NEWS_KORE_ORIGIN="$origin" -DVEZIZOV_NEWS_GIZRA_ORIGIN="$origin" \
  -DVEZIZOV_NEWS_HM_ORIGIN="$origin" -DVEZIZOV_NEWS_EMESS_ORIGIN="$origin" \
  -DVEZIZOV_NEWS_CAT_ORIGIN="$origin" >/dev/null
cmake --build "$build" -j2 --target news_decode_bench vezizov-ai >/dev/null

echo "== decoding =="
sample="$(mktemp)"
results="$(mktemp)"
trap 'rm -f "$sample" "$results"' EXIT
"$build/news_decode_bench" --write-sample="$sample"
"$build/news_decode_bench" --benchmark_out="$results" --benchmark_out_format=json >/dev/null
feedparser_line="$("$py" "$repo/bench/news/feedparser_bench.py" "$sample" 10)"
python3 - "$results" "$feedparser_line" <<'PY'
import json, re, sys
runs = {b["name"].split("/")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
ours = runs["decodeFeedAndJson"]["bytes_per_second"] / 1e6
expat = runs["expatBareParse"]["bytes_per_second"] / 1e6
feedparser = float(re.search(r"([0-9.]+) MB/s", sys.argv[2]).group(1))
print("decodeFeed + JSON:  %8.1f MB/s  (%.2f ms of CPU time per document)" % (ours, runs["decodeFeedAndJson"]["cpu_time"]))
print("expat bare parse:   %8.1f MB/s  -> ours / expat = %.2f" % (expat, ours / expat))
print(sys.argv[2])
print("ours / feedparser = %.0f" % (ours / feedparser))
PY

echo "== host under load =="
bash "$repo/scripts/in-netns.sh" bash "$repo/bench/news/load.sh" "$build/vezizov-ai" "$silent_port"
