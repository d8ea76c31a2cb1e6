#include "news/feed.h"

#include "news/endpoint.h"

#ifdef _WIN32
#include "news/winhttp_fetcher.h"
#else
#include "news/curl_fetcher.h"
#endif

namespace vz::news {

Answer feed(std::string_view query) {
  // One client per call: nothing is shared between calls.
#ifdef _WIN32
  WinHttpFetcher fetcher;
#else
  CurlFetcher fetcher;
#endif
  return answerFeed(query, feedSources(), fetcher);
}

}  // namespace vz::news
