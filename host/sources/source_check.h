// Checking an address the user gives before it becomes a source: fetched like any news address,
// it must be a feed that gives items, or a page that announces one.
#pragma once

#include "news/feed_document.h"
#include "news/fetcher.h"

#include <string>
#include <string_view>
#include <vector>

namespace vz::sources {

enum class CheckProblem {
  none,
  unreachable,  // no address gave an answer (refused, time-out, transport error, not 200)
  tooLarge,     // a body was cut at the body limit and nothing gave items
  noFeed,       // answers came, but neither a feed with items nor a page announcing one
};

// "unreachable", "too-large", "no-feed"; "" for none.
std::string_view checkCode(CheckProblem problem);

struct FoundFeed {
  std::string title;              // the feed's own title, else its host name
  std::string address;            // the address that gave the items
  std::vector<news::Item> items;  // all the kept items
};

// Fetches `address` with `fetcher`; a page's announced feeds (also plain http ones on a plain
// http page) are tried after it, at most news::kMaxAttempts addresses in all. On success fills
// *found. Blocks while fetching; thread-safe when each call has its own fetcher.
CheckProblem checkSource(std::string_view address, news::Fetcher& fetcher, FoundFeed* found);

}  // namespace vz::sources
