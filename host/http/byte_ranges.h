// The Range request field (RFC 9110 section 14.1-14.2) for byte ranges of a representation of a
// known length. Pure function; no allocation beyond the result.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vz::http {

struct ByteRange {
  std::uint64_t first = 0;
  std::uint64_t last = 0;  // inclusive; first <= last < length
};

struct RangeSelection {
  enum class Kind {
    kWhole,          // no usable Range: answer the whole representation (200)
    kUnsatisfiable,  // valid, but no range overlaps the content (416)
    kParts,          // `parts` in the order asked (206)
  };
  Kind kind = Kind::kWhole;
  std::vector<ByteRange> parts;
};

// More ranges than this in one field are not served piecemeal; the whole content is sent instead.
inline constexpr std::size_t kMaxRanges = 32;

// Reads a Range field value against content of `length` bytes. Invalid syntax, a unit other than
// "bytes", more than kMaxRanges ranges, or ranges that add up to more than the content (overlap
// used to multiply the answer) all give kWhole, as the RFC lets a server ignore such requests.
RangeSelection selectRanges(std::string_view field, std::uint64_t length);

}  // namespace vz::http
