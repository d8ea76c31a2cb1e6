// The /api/news endpoint.
#pragma once

#include "news/endpoint.h"

#include <atomic>
#include <string_view>

namespace vz::news {

// Answers one /api/news call; `query` is the request target's query string
// without '?' (empty when none). Fetches the source named by its `id` afresh
// (nothing is cached), so it blocks for up to about 40 s; an unknown source
// fetches nothing and gets 502. The fetcher never connects to `ownPort` on this
// machine (the host's own listener) nor, unless the source's origin is itself
// one, to an inside address (connect_policy.h). Once `*clientGone` (when given) is true, the
// fetching stops soon and the call answers 502. Thread-safe.
Answer feed(std::string_view query, unsigned short ownPort,
            const std::atomic<bool>* clientGone = nullptr);

}  // namespace vz::news
