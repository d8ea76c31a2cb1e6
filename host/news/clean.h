// Text normalisation of feed fields: markup removal, HTML character reference
// decoding and white-space trimming. Pure functions over UTF-8; thread-safe.
#pragma once

#include <string>
#include <string_view>

namespace vz::news {

// Replaces every stretch from a '<' to the next '>' (line breaks included)
// with one space; a '<' with no '>' after it stays.
std::string stripTags(std::string_view text);

// Decodes named and numeric character references as the HTML standard does in
// text: the longest matching name, legacy names also without ';', numeric
// references with the standard's replacements. Anything else stays as written.
std::string decodeHtmlReferences(std::string_view text);

// Removes white space (the Unicode White_Space property) from both ends.
std::string_view trimUnicodeSpace(std::string_view text);

// stripTags, then decodeHtmlReferences, then trimUnicodeSpace.
std::string clean(std::string_view text);

}  // namespace vz::news
