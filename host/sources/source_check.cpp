/*
 * Works through a list of addresses that grows as it goes: the given one is fetched first, and an
 * answer without items is searched for announced feeds, which join the same list. The first body
 * that decodes to items ends the search and fills the result. Otherwise two flags gathered on the
 * way choose the reason.
 */
#include "sources/source_check.h"

#include "news/decode_feed.h"
#include "news/discover.h"
#include "news/endpoint.h"
#include "sources/feed_title.h"
#include "sources/source_list.h"

#include <boost/url/parse.hpp>

#include <algorithm>

namespace vz::sources {

std::string_view checkCode(CheckProblem problem) {
  switch (problem) {
    case CheckProblem::none:
      return "";
    case CheckProblem::unreachable:
      return "unreachable";
    case CheckProblem::tooLarge:
      return "too-large";
    case CheckProblem::noFeed:
      return "no-feed";
  }
  return "unreachable";
}

CheckProblem checkSource(std::string_view address, news::Fetcher& fetcher, FoundFeed* found) {
  std::vector<std::string> addresses{std::string(address)};
  bool answered = false;
  bool cut = false;
  // Goes by index and reads the size anew each round, because discoverFeeds can add to the vector
  // and so invalidate iterators.
  for (std::size_t i = 0; i < addresses.size() && i < news::kMaxAttempts; ++i) {
    news::FetchResult fetched;
    if (!fetcher.fetch(addresses[i], &fetched) || fetched.status != 200) continue;
    answered = true;
    std::vector<news::Item> items = news::decodeFeed(fetched.body);
    if (!items.empty()) {
      found->title = feedTitle(fetched.body, kMaxTitleBytes);
      if (found->title.empty()) {
        const auto url = boost::urls::parse_uri(addresses[i]);
        found->title = url ? std::string(url->encoded_host()) : addresses[i];
        found->title.resize(std::min(found->title.size(), kMaxTitleBytes));
      }
      found->address = addresses[i];
      found->items = std::move(items);
      return CheckProblem::none;
    }
    // A body exactly at the limit counts as cut, since its length cannot tell whether more
    // followed.
    if (fetched.body.size() >= news::kBodyLimit) cut = true;
    news::discoverFeeds(fetched.body, fetched.finalAddress, addresses,
                        news::FeedSchemes::httpOnHttpPages);
  }
  // One answer with status 200 is enough to rule out unreachable, even when every later fetch
  // fails.
  if (!answered) return CheckProblem::unreachable;
  return cut ? CheckProblem::tooLarge : CheckProblem::noFeed;
}

}  // namespace vz::sources
