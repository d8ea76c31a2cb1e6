#include "feed.h"

#include "curl_fetcher.h"
#include "endpoint.h"

namespace vz::news {

Answer feed(std::string_view query) {
  CurlFetcher fetcher;  // one client per call: nothing is shared between calls
  return answerFeed(query, feedSources(), fetcher);
}

}  // namespace vz::news
