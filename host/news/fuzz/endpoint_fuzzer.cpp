// The endpoint's whole request path over a fetcher that answers status 200
// with fuzzed bodies: the input is the query, then bodies, separated by NUL.
#include <cstdint>
#include <string>
#include <vector>

#include "news/endpoint.h"
#include "news/fuzz/fuzz_check.h"
#include "news/query.h"
#include "news/sources.h"

namespace {

using vz::news::fuzz::check;

// Hands out the bodies in order, one per fetch, and fails once they run out, so the input also
// decides how many attempts get a response. The views point into the fuzzer's input, which has to
// outlive the object.
class FuzzedSite final : public vz::news::Fetcher {
 public:
  explicit FuzzedSite(std::vector<std::string_view> bodies) : bodies_(std::move(bodies)) {}
  bool fetch(const std::string& address, vz::news::FetchResult* result) override {
    // Counted before the exhaustion test, so failed attempts also count towards the limit checked
    // at the end.
    ++requests;
    if (next_ >= bodies_.size()) return false;
    result->status = 200;
    result->body = std::string(bodies_[next_++]);
    result->finalAddress = address;
    return true;
  }
  std::size_t requests = 0;

 private:
  std::vector<std::string_view> bodies_;
  std::size_t next_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t nul = input.find('\0');
    // Without a NUL, substr takes the whole rest, so parts holds at least the query, even for
    // empty input, and begin() + 1 is valid.
    parts.push_back(input.substr(0, nul));
    if (nul == std::string_view::npos) break;
    input.remove_prefix(nul + 1);
  }
  static const vz::news::SourceTable sources =
      vz::news::makeSourceTable({"https://k.example", "https://g.example", "https://h.example",
                                 "https://e.example", "https://c.example"});
  FuzzedSite site({parts.begin() + 1, parts.end()});
  const std::vector<std::string>* addresses =
      vz::news::findSource(sources, vz::news::firstQueryValue(parts[0], "id"));
  // An unknown id runs the loop over an empty list, where feed() would return early.
  const vz::news::Answer answer =
      vz::news::answerFeed(addresses != nullptr ? *addresses : std::vector<std::string>(), site);
  check(site.requests <= vz::news::kMaxAttempts, "more than five attempts");
  check(answer.status == 200 || answer.status == 502, "unexpected status");
  // An empty array would begin with "[]", so this demands at least one item.
  check(answer.status == 502 || answer.body.starts_with("[{"), "200 without items");
  check(vz::news::fuzz::isValidUtf8(answer.body) && answer.body.ends_with("\n"), "malformed body");
  return 0;
}
