#include "news/html_entities.h"

#include <algorithm>
#include <iterator>

namespace vz::news {
namespace {

constexpr NamedReference kTable[] = {
#include "news/html_entity_table.inc"
};

// Longest name in the table, semicolon included, and longest legacy name
// (the only ones without a semicolon).
constexpr std::size_t kLongestName = 32;
constexpr std::size_t kLongestLegacyName = 6;

bool isAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

const NamedReference* find(std::string_view name) {
  const auto it =
      std::lower_bound(std::begin(kTable), std::end(kTable), name,
                       [](const NamedReference& r, std::string_view n) { return r.name < n; });
  return it != std::end(kTable) && it->name == name ? &*it : nullptr;
}

}  // namespace

const NamedReference* longestNamedReference(std::string_view text) {
  // Names are letters and digits, optionally closed by ';', so only prefixes
  // of the leading alphanumeric run (or the run plus ';') can match.
  std::size_t run = 0;
  while (run < text.size() && run < kLongestName && isAsciiAlnum(text[run])) ++run;
  if (run < text.size() && text[run] == ';') {
    if (const NamedReference* r = find(text.substr(0, run + 1))) return r;
  }
  for (std::size_t length = std::min(run, kLongestLegacyName); length > 0; --length) {
    if (const NamedReference* r = find(text.substr(0, length))) return r;
  }
  return nullptr;
}

}  // namespace vz::news
