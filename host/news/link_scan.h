// Linear-time scanners for the two patterns feed autodiscovery uses:
//   link tags   (?i)<link\b[^>]*>
//   href value  (?i)href\s*=\s*["']([^"']+)["']
// They give the same matches as a leftmost-first regular-expression engine
// with Unicode case folding and ASCII \b and \s. Pure; thread-safe.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace vz::news {

// Every match of the link-tag pattern, left to right, without overlaps.
std::vector<std::string_view> findLinkTags(std::string_view body);

// The capture of the first match of the href pattern in `tag`, if any.
std::optional<std::string_view> findHref(std::string_view tag);

}  // namespace vz::news
