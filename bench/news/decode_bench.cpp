// decodeFeed plus the JSON form against expat's bare parse of the same bytes.
//   news_decode_bench [--write-sample=FILE] [benchmark flags]
// --write-sample writes the document (for the python3-feedparser comparison) and exits.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstring>
#include <fstream>
#include <iostream>

#include "feed_sample.h"
#include "news/decode_feed.h"
#include "news/items_json.h"

namespace {

// The document is built on the first call and kept, so both benchmarks and the sample writer work
// on the same bytes. The benchmarks fetch it ahead of their timed loops, which keeps its
// construction out of the measurements.
const std::string& sample() {
  static const std::string doc = vz::news::bench::sampleFeed();
  return doc;
}

void decodeFeedAndJson(benchmark::State& state) {
  const std::string& doc = sample();
  for (auto _ : state) {
    const std::vector<vz::news::Item> items = vz::news::decodeFeed(doc);
    std::string json = vz::news::itemsJson(items);
    // Without a visible use of the result, the optimizer could drop the work being timed.
    benchmark::DoNotOptimize(json);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

void expatBareParse(benchmark::State& state) {
  const std::string& doc = sample();
  for (auto _ : state) {
    // An expat parser takes a single document, so one is created per iteration and its setup and
    // release count in the time.
    XML_Parser parser = XML_ParserCreate(nullptr);
    const bool ok =
        XML_Parse(parser, doc.data(), static_cast<int>(doc.size()), XML_TRUE) == XML_STATUS_OK;
    // Released ahead of the check, so a rejected document does not leak the parser.
    XML_ParserFree(parser);
    if (!ok) state.SkipWithError("expat rejected the sample");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

BENCHMARK(decodeFeedAndJson)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(expatBareParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  constexpr std::string_view kWrite = "--write-sample=";
  for (int i = 1; i < argc; ++i) {
    // Looked for before benchmark::Initialize, so the library's own flag parsing does not see this
    // option.
    if (std::string_view(argv[i]).starts_with(kWrite)) {
      // Binary mode keeps the newlines as they are on Windows, so the file size matches the count
      // printed next.
      std::ofstream(argv[i] + kWrite.size(), std::ios::binary) << sample();
      std::cout << sample().size() << " bytes, " << vz::news::decodeFeed(sample()).size()
                << " items kept\n";
      return 0;
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
