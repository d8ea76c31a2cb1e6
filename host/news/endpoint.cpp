#include "news/endpoint.h"

#include <vector>

#include "news/decode_feed.h"
#include "news/discover.h"
#include "news/items_json.h"
#include "news/query.h"

namespace vz::news {

Answer answerFeed(std::string_view query, const SourceTable& sources, Fetcher& fetcher) {
  const std::vector<std::string>* own = findSource(sources, firstQueryValue(query, "id"));
  std::vector<std::string> addresses = own != nullptr ? *own : std::vector<std::string>();
  // The list may grow while it is walked, so its length is read on every pass.
  for (std::size_t i = 0; i < addresses.size() && i < kMaxAttempts; ++i) {
    FetchResult fetched;
    if (!fetcher.fetch(addresses[i], &fetched) || fetched.status != 200) continue;
    const std::vector<Item> items = decodeFeed(fetched.body);
    if (!items.empty()) return {200, itemsJson(items)};
    discoverFeeds(fetched.body, fetched.finalAddress, addresses);
  }
  return {502, std::string(kUnavailableBody)};
}

}  // namespace vz::news
