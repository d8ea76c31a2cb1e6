// The news endpoint's loop, over any source table and fetcher.
#pragma once

#include <string_view>

#include "news/feed.h"
#include "news/fetcher.h"
#include "news/sources.h"

namespace vz::news {

inline constexpr std::size_t kMaxAttempts =
    5;  // addresses tried per call, discovered ones included
inline constexpr std::string_view kUnavailableBody = "{\"error\":\"feed unavailable\"}\n";

// Tries the addresses of the source named by the query's `id`, one after
// another and at most kMaxAttempts, appending the feeds that fetched pages
// announce; answers the first that gives items, or 502. Thread-safe when
// each call has its own fetcher.
Answer answerFeed(std::string_view query, const SourceTable& sources, Fetcher& fetcher);

}  // namespace vz::news
