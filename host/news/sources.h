// The fixed table of news sources: id -> addresses to try, in order. The
// scheme and host of each source come from build settings (news_origins.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vz::news {

struct Source {
  std::string id;
  std::vector<std::string> addresses;
};

using SourceTable = std::vector<Source>;

// Scheme and host ("https://host[:port]") of each outlet.
struct Origins {
  std::string kore;
  std::string gizra;
  std::string hm;
  std::string emess;
  std::string cat;
};

// The table for the given origins, in the fixed order and paths.
SourceTable makeSourceTable(const Origins& origins);

// The table for the origins this program was built with. Built on first use,
// read-only afterwards; thread-safe.
const SourceTable& feedSources();

// The addresses of source `id` (exact letter case); nullptr when unknown.
const std::vector<std::string>* findSource(const SourceTable& table, std::string_view id);

}  // namespace vz::news
