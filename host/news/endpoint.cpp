#include "news/endpoint.h"

#include <vector>

#include "news/decode_feed.h"
#include "news/discover.h"
#include "news/items_json.h"

namespace vz::news {

Answer unavailable() { return {502, std::string(kUnavailableBody)}; }

Answer answerFeed(std::span<const std::string> own, Fetcher& fetcher) {
  std::vector<std::string> addresses(own.begin(), own.end());
  // The list may grow while it is walked, so its length is read on every pass.
  for (std::size_t i = 0; i < addresses.size() && i < kMaxAttempts; ++i) {
    FetchResult fetched;
    if (!fetcher.fetch(addresses[i], &fetched) || fetched.status != 200) continue;
    const std::vector<Item> items = decodeFeed(fetched.body);
    if (!items.empty()) return {200, itemsJson(items)};
    discoverFeeds(fetched.body, fetched.finalAddress, addresses);
  }
  return unavailable();
}

}  // namespace vz::news
