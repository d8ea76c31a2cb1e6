// Reading a request's query string.
#pragma once

#include <string>
#include <string_view>

namespace vz::news {

// The first value of `key` in `query` ("a=1&b=2", without '?'), form-decoded
// ('+' is a space, %XX escapes). Pairs that hold ';' or a bad escape are
// passed over. Empty when the key is absent. Pure; thread-safe.
std::string firstQueryValue(std::string_view query, std::string_view key);

}  // namespace vz::news
