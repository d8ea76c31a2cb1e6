// The news endpoint's loop over one source's addresses and any fetcher.
#pragma once

#include "news/fetcher.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace vz::news {

struct Answer {
  unsigned status;   // 200, or 502 when no address of the source gave items
  std::string body;  // a JSON array of items, or the error object; ends in '\n'
};

inline constexpr std::size_t kMaxAttempts =
    5;  // addresses tried per call, discovered ones included
inline constexpr std::string_view kUnavailableBody = "{\"error\":\"feed unavailable\"}\n";

// The 502 answer with the error object.
Answer unavailable();

// Tries a source's `addresses`, one after another and at most kMaxAttempts, appending the feeds
// that fetched pages announce; answers the first that gives items, or 502 (at once for no
// address). Thread-safe when each call has its own fetcher.
Answer answerFeed(std::span<const std::string> addresses, Fetcher& fetcher);

}  // namespace vz::news
