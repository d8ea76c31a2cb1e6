#include "news/feed.h"

#include "news/curl_fetcher.h"
#include "news/endpoint.h"

namespace vz::news {

Answer feed(std::string_view query) {
  CurlFetcher fetcher;  // one client per call: nothing is shared between calls
  return answerFeed(query, feedSources(), fetcher);
}

}  // namespace vz::news
