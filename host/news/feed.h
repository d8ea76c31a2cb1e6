// The news endpoint: one /api/news call answered from the news outlets' feeds.
#pragma once

#include <string>
#include <string_view>

namespace vz::news {

struct Answer {
  unsigned status;
  std::string body;
};

// Answers one /api/news call; `query` is the request target's query string without '?' (empty
// when none). Blocks for up to ~40 s. Thread-safe.
Answer feed(std::string_view query);

}  // namespace vz::news
