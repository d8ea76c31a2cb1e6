/*
 * Turns a Range field into byte positions in two passes. The first parses the whole list without
 * looking at the length, so a syntax error anywhere discards the field. The second clamps each
 * parsed range to the content and drops those outside it, and what remains decides between partial
 * content and an unsatisfiable answer.
 */
#include "http/byte_ranges.h"

#include "text/ascii.h"

#include <limits>
#include <optional>

namespace vz::http {
namespace {

constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();

std::string_view trimSpace(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// 1*DIGIT; values past 2^64-1 saturate (they lie past any content anyway).
std::optional<std::uint64_t> parseDigits(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // The test runs before multiplying, so the product cannot wrap. A saturated value stays
    // saturated through any further digits.
    value = value > (kSaturated - digit) / 10 ? kSaturated : value * 10 + digit;
  }
  return value;
}

// One range as written, before the content length is applied. Without the suffix flag, an empty
// last means the range runs to the end.
struct Spec {
  bool suffix = false;
  std::uint64_t first = 0;
  std::optional<std::uint64_t> last;  // for a suffix range: the suffix length
};

std::optional<Spec> parseSpec(std::string_view s) {
  const std::size_t dash = s.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view before = s.substr(0, dash);
  const std::string_view after = s.substr(dash + 1);
  Spec spec;
  // "-3" asks for the final three bytes. A lone "-" fails because parseDigits refuses empty text.
  if (before.empty()) {
    spec.suffix = true;
    spec.last = parseDigits(after);
    if (!spec.last) return std::nullopt;
    return spec;
  }
  const auto first = parseDigits(before);
  if (!first) return std::nullopt;
  spec.first = *first;
  if (!after.empty()) {
    spec.last = parseDigits(after);
    if (!spec.last || *spec.last < spec.first) return std::nullopt;
  }
  return spec;
}

// The part of `spec` inside content of `length` bytes, or nullopt when it lies outside.
std::optional<ByteRange> clamp(const Spec& spec, std::uint64_t length) {
  if (spec.suffix) {
    // Empty content has to be turned away here, or length - 1 below would wrap.
    if (*spec.last == 0 || length == 0) return std::nullopt;
    const std::uint64_t size = *spec.last < length ? *spec.last : length;
    // For "-3" against 10 bytes this is 7 to 9. For "-30" the size is cut to 10, giving 0 to 9.
    return ByteRange{length - size, length - 1};
  }
  if (spec.first >= length) return std::nullopt;
  // An end at or past the length becomes the final byte: "5-100" against 10 bytes gives 5 to 9.
  const std::uint64_t last = spec.last && *spec.last < length ? *spec.last : length - 1;
  return ByteRange{spec.first, last};
}

}  // namespace

RangeSelection selectRanges(std::string_view field, std::uint64_t length) {
  RangeSelection whole;
  const std::size_t equals = field.find('=');
  if (equals == std::string_view::npos ||
      !ascii::equalsIgnoringCase(field.substr(0, equals), "bytes")) {
    return whole;
  }
  std::string_view set = field.substr(equals + 1);
  std::vector<Spec> specs;
  while (true) {
    const std::size_t comma = set.find(',');
    const std::string_view element = trimSpace(set.substr(0, comma));
    if (!element.empty()) {  // a list may hold empty elements (RFC 9110 section 5.6.1)
      // Checked before parsing, so the list of specs stays bounded however long the field is.
      // Empty elements do not count.
      if (specs.size() == kMaxRanges) return whole;
      const auto spec = parseSpec(element);
      if (!spec) return whole;
      specs.push_back(*spec);
    }
    if (comma == std::string_view::npos) break;
    set.remove_prefix(comma + 1);
  }
  if (specs.empty()) return whole;

  RangeSelection selection;
  std::uint64_t total = 0;
  for (const Spec& spec : specs) {
    if (const auto part = clamp(spec, length)) {
      total += part->last - part->first + 1;
      // Against 10 bytes, "0-5,3-9" adds up to 6 + 7 = 13, so the whole content is sent. Overlaps
      // within the length, such as "0-1,1-2", are kept as asked.
      if (total > length) return whole;
      selection.parts.push_back(*part);
    }
  }
  selection.kind =
      selection.parts.empty() ? RangeSelection::Kind::kUnsatisfiable : RangeSelection::Kind::kParts;
  return selection;
}

}  // namespace vz::http
