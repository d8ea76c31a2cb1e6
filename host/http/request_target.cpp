/*
 * Cuts a request target into views of its authority, path and query, and separately decodes a path
 * into a string of its own. Splitting comes first, on the raw bytes, so an escaped "%3F" stays
 * part of the path instead of starting a query.
 */
#include "http/request_target.h"

#include "text/ascii.h"

namespace vz::http {
namespace {

bool isSchemeChar(char c, bool first) {
  if (first) return ascii::isAlpha(c);
  return ascii::isAlnum(c) || c == '+' || c == '-' || c == '.';
}

// Length of a leading "scheme://", or 0 when the target does not start with one.
std::size_t schemePrefix(std::string_view target) {
  const std::size_t colon = target.find("://");
  if (colon == 0 || colon == std::string_view::npos) return 0;
  for (std::size_t i = 0; i < colon; ++i) {
    if (!isSchemeChar(target[i], i == 0)) return 0;
  }
  return colon + 3;
}

}  // namespace

Target splitTarget(std::string_view target) {
  Target out;
  std::string_view rest = target;
  if (const std::size_t prefix = schemePrefix(target)) {
    rest.remove_prefix(prefix);
    const std::size_t end = rest.find_first_of("/?#");
    out.absolute = true;
    out.authority = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  }
  const std::size_t question = rest.find('?');
  out.path = rest.substr(0, question);
  if (question != std::string_view::npos) out.query = rest.substr(question + 1);
  if (out.absolute && out.path.empty()) out.path = "/";
  return out;
}

std::optional<std::string> decodePath(std::string_view path) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    if (c == '%') {
      // Both digits must lie inside the path: in "/%4", i is 1 and i + 2 equals the size 3.
      if (i + 2 >= path.size()) return std::nullopt;
      const int high = ascii::hexValue(path[i + 1]);
      const int low = ascii::hexValue(path[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      c = static_cast<char>(high * 16 + low);
      // Skipping the digits means each escape is decoded once: "/%2541" becomes "/%41", not "/A".
      i += 2;
    }
    if (c == '\0') return std::nullopt;
    out.push_back(c);
  }
  return out;
}

}  // namespace vz::http
