// decodeFeed: from a fetched body to the items the news endpoint answers.
#pragma once

#include <string_view>
#include <vector>

#include "news/feed_document.h"

namespace vz::news {

inline constexpr std::size_t kMaxItems = 60;

// Normalises one entry in place (clean, fallbacks, secure video). Returns
// whether it is kept, that is whether its cleaned Title is not empty.
bool normaliseItem(Item& item);

// The kept items of `body`: RSS items, then Atom entries, in document order,
// at most kMaxItems. Empty when the body does not decode or no entry has a
// title. Thread-safe.
std::vector<Item> decodeFeed(std::string_view body);

}  // namespace vz::news
