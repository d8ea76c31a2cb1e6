/*
 * Turns the id in a query into a configured address list and runs the endpoint's fetch loop over
 * it with the platform's fetcher.
 */
#include "news/feed.h"

#include "news/connect_policy.h"
#include "news/query.h"
#include "news/sources.h"

#ifdef _WIN32
#include "news/winhttp_fetcher.h"
#else
#include "news/curl_fetcher.h"
#endif

namespace vz::news {

Answer feed(std::string_view query, unsigned short ownPort, const std::atomic<bool>* clientGone) {
  const std::vector<std::string>* own = findSource(feedSources(), firstQueryValue(query, "id"));
  // An unknown id and a source without addresses end alike here, which also keeps own->front()
  // below valid.
  if (own == nullptr || own->empty()) return unavailable();
  // The source's first address carries its configured origin.
  const ConnectPolicy policy(own->front(), ownPort, proxyEndpointsFromEnvironment());
#ifdef _WIN32
  WinHttpFetcher fetcher(policy, clientGone);
#else
  CurlFetcher fetcher(policy, clientGone);
#endif
  return answerFeed(*own, fetcher);
}

}  // namespace vz::news
