// The HTML standard's table of named character references (generated data in
// html_entity_table.inc, see tools/entities/generate.py). Read-only; thread-safe.
#pragma once

#include <string_view>

namespace vz::news {

struct NamedReference {
  std::string_view name;  // without the leading '&'; ends in ';' unless a legacy name
  char32_t first;
  char32_t second;  // 0 when the reference stands for one code point
};

// The longest name in the table that `text` begins with, as the HTML
// tokenizer consumes it; nullptr when no name matches.
const NamedReference* longestNamedReference(std::string_view text);

}  // namespace vz::news
