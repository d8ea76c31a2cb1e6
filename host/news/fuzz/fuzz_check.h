// Shared helpers of the news fuzz harnesses.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "news/utf8.h"

namespace vz::news::fuzz {

// Stops the run with a message; libFuzzer keeps the input that got here.
inline void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

inline bool isValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t cp;
    const std::size_t length = decodeUtf8(text, pos, &cp);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

}  // namespace vz::news::fuzz
