/*
 * Walks the query pair by pair and returns the first value whose decoded name equals the key.
 * Pairs are cut at '&' and '=' before decoding, so an escaped "%26" or "%3D" stays data.
 */
#include "news/query.h"

#include "text/ascii.h"

#include <optional>

namespace vz::news {
namespace {

std::optional<std::string> formDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c != '%') {
      out.push_back(c);
    } else {
      // Both digits must lie inside the text: for "%6", 0 + 2 >= 2 rejects the escape.
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = ascii::hexValue(text[i + 1]);
      const int low = ascii::hexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    }
  }
  return out;
}

}  // namespace

std::string firstQueryValue(std::string_view query, std::string_view key) {
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    // Advanced before the skips below, so a skipped pair still shortens the query.
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty() || pair.find(';') != std::string_view::npos) continue;
    // Without '=' the whole pair is the name and the value is empty.
    const std::size_t eq = pair.find('=');
    const std::optional<std::string> name = formDecode(pair.substr(0, eq));
    const std::optional<std::string> value =
        formDecode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
    if (name && value && *name == key) return *value;
  }
  return "";
}

}  // namespace vz::news
