// UTF-8 encoding and decoding helpers shared by the feed decoder, clean and
// the JSON writer. Pure functions; thread-safe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vz::news {

// Appends `cp` encoded as UTF-8. REQUIRES: cp <= 0x10FFFF.
void appendUtf8(std::string& out, char32_t cp);

// Decodes one well-formed UTF-8 sequence starting at text[pos]. On success
// stores the code point in *cp and returns the sequence length (1 to 4);
// returns 0 for an invalid, overlong, surrogate or truncated sequence.
// REQUIRES: pos < text.size().
std::size_t decodeUtf8(std::string_view text, std::size_t pos, char32_t* cp);

}  // namespace vz::news
