/*
 * Splits the joined field values at commas, then each member into a coding and its parameters, and
 * keeps the weights for gzip, identity and the wildcard until the list ends. The decision waits
 * for the whole list because a later member can change it. Weights are integers in thousandths, so
 * comparing them is exact.
 */
#include "http/accept_encoding.h"

#include "text/ascii.h"

#include <algorithm>
#include <optional>

namespace vz::http {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A weight in thousandths: "0", "0.5", "1.000"; nullopt for anything else.
std::optional<int> parseWeight(std::string_view text) {
  if (text.empty() || (text[0] != '0' && text[0] != '1')) return std::nullopt;
  int value = text[0] == '1' ? 1000 : 0;
  if (text.size() == 1) return value;
  // Five characters are a digit, the point and three decimals, so "0.1234" is refused.
  if (text[1] != '.' || text.size() > 5) return std::nullopt;
  int scale = 100;
  for (char c : text.substr(2)) {
    // After a leading 1 the decimals must be zeros: "1.000" parses and "1.5" does not.
    if (!ascii::isDigit(c) || (value == 1000 && c != '0')) return std::nullopt;
    // For "0.25" this adds 2 * 100 and then 5 * 10, giving 250.
    value += (c - '0') * scale;
    scale /= 10;
  }
  return value;
}

// The member's weight (1000 without a q parameter), or nullopt when its parameters do not parse.
std::optional<int> memberWeight(std::string_view params) {
  int weight = 1000;
  while (!params.empty()) {
    const std::size_t semicolon = params.find(';');
    const std::string_view param = trim(params.substr(0, semicolon));
    params = semicolon == std::string_view::npos ? "" : params.substr(semicolon + 1);
    const std::size_t equals = param.find('=');
    // A parameter without "=" spoils the whole member, so "gzip;level" counts as absent while
    // "gzip;level=9" keeps weight 1000.
    if (equals == std::string_view::npos) return std::nullopt;
    if (!ascii::equalsIgnoringCase(trim(param.substr(0, equals)), "q")) continue;
    const std::optional<int> q = parseWeight(trim(param.substr(equals + 1)));
    if (!q) return std::nullopt;
    weight = *q;
  }
  return weight;
}

}  // namespace

bool acceptsGzip(std::string_view values) {
  std::optional<int> gzip, identity, any;  // weights in thousandths
  while (!values.empty()) {
    const std::size_t comma = values.find(',');
    const std::string_view member = values.substr(0, comma);
    values = comma == std::string_view::npos ? "" : values.substr(comma + 1);
    const std::size_t semicolon = member.find(';');
    const std::string_view coding = trim(member.substr(0, semicolon));
    if (coding.empty()) continue;
    const std::optional<int> weight =
        memberWeight(semicolon == std::string_view::npos ? "" : member.substr(semicolon + 1));
    if (!weight) continue;
    if (ascii::equalsIgnoringCase(coding, "gzip") || ascii::equalsIgnoringCase(coding, "x-gzip")) {
      // Both names share one weight and the higher wins: "gzip;q=0, x-gzip;q=0.5" gives 500.
      gzip = gzip ? std::max(*gzip, *weight) : *weight;
    } else if (ascii::equalsIgnoringCase(coding, "identity")) {
      identity = *weight;
    } else if (coding == "*") {
      any = *weight;
    }
  }
  // A named gzip weight is used even when it is 0, so "gzip;q=0, *" stays refused.
  const int gzipWeight = gzip.value_or(any.value_or(0));
  return gzipWeight > 0 && gzipWeight >= identity.value_or(0);
}

}  // namespace vz::http
