#include "news/feed.h"

#include "news/connect_policy.h"
#include "news/endpoint.h"
#include "news/query.h"

#ifdef _WIN32
#include "news/winhttp_fetcher.h"
#else
#include "news/curl_fetcher.h"
#endif

namespace vz::news {

Answer feed(std::string_view query, unsigned short ownPort) {
  const SourceTable& sources = feedSources();
  const std::vector<std::string>* own = findSource(sources, firstQueryValue(query, "id"));
  // The source's first address carries its configured origin; an unknown source fetches nothing.
  const std::string origin = own != nullptr && !own->empty() ? own->front() : "";
  const ConnectPolicy policy(origin, ownPort,
                             own != nullptr ? proxyEndpointsFromEnvironment()
                                            : std::vector<boost::asio::ip::tcp::endpoint>());
#ifdef _WIN32
  WinHttpFetcher fetcher(policy);
#else
  CurlFetcher fetcher(policy);
#endif
  return answerFeed(query, sources, fetcher);
}

}  // namespace vz::news
