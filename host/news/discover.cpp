/*
 * Finds the feeds a web page announces and turns each accepted href into a full address.
 * discoverFeeds takes the page's link tags, keeps those that mention a feed type and hands their
 * href to acceptedFeedAddress. That decodes the HTML references, brings the value into URI syntax,
 * resolves it against the page's final address and applies the scheme and host rules to the
 * result. A tag that fails at one step is skipped and the rest are still tried.
 */
#include "news/discover.h"

#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>

#include "news/clean.h"
#include "news/link_scan.h"

namespace vz::news {
namespace {

// Only the haystack is folded, so `lowerNeedle` must already be in lower case.
bool containsIgnoringAsciiCase(std::string_view haystack, std::string_view lowerNeedle) {
  for (std::size_t at = 0; at + lowerNeedle.size() <= haystack.size(); ++at) {
    std::size_t i = 0;
    while (i < lowerNeedle.size()) {
      char c = haystack[at + i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      if (c != lowerNeedle[i]) break;
      ++i;
    }
    if (i == lowerNeedle.size()) return true;
  }
  return false;
}

// Searches the whole tag, not just its type attribute, so a title holding "rss+xml" counts as
// well.
bool isFeedType(std::string_view tag) {
  return containsIgnoringAsciiCase(tag, "rss+xml") || containsIgnoringAsciiCase(tag, "atom+xml");
}

// Makes a page's href value into RFC 3986 syntax the way browsers do: outer
// ASCII white space dropped, characters a URI cannot hold percent-encoded.
// Control characters make the value unusable.
std::optional<std::string> toUriReference(std::string_view value) {
  const auto isAsciiSpace = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
  };
  while (!value.empty() && isAsciiSpace(value.front())) value.remove_prefix(1);
  while (!value.empty() && isAsciiSpace(value.back())) value.remove_suffix(1);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  bool seenFragment = false;
  for (char c : value) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) return std::nullopt;
    // A URI has one fragment at most, so a#b#c becomes a#b%23c.
    const bool secondHash = c == '#' && seenFragment;
    if (c == '#') seenFragment = true;
    // The percent sign is not in this set: escapes already present stay as they are, and a
    // malformed one such as %zz makes the later parse fail.
    if (b >= 0x80 || secondHash ||
        std::string_view(" \"<>\\^`{|}").find(c) != std::string_view::npos) {
      out.push_back('%');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 0xF]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> acceptedFeedAddress(std::string_view href, std::string_view base,
                                               FeedSchemes schemes) {
  const auto baseUrl = boost::urls::parse_uri(base);
  if (!baseUrl) return std::nullopt;
  const std::optional<std::string> reference = toUriReference(decodeHtmlReferences(href));
  if (!reference) return std::nullopt;
  const auto ref = boost::urls::parse_uri_reference(*reference);
  if (!ref) return std::nullopt;
  boost::urls::url resolved;
  if (!boost::urls::resolve(*baseUrl, *ref, resolved)) return std::nullopt;
  const auto scheme = resolved.scheme_id();
  const bool plainOnPlainPage = schemes == FeedSchemes::httpOnHttpPages &&
                                scheme == boost::urls::scheme::http &&
                                baseUrl->scheme_id() == boost::urls::scheme::http;
  if (scheme != boost::urls::scheme::https && !plainOnPlainPage) return std::nullopt;
  // Compares the resolved address rather than the href, so relative, scheme-relative and absolute
  // values all meet the same host rule.
  if (!resolved.has_authority() || resolved.encoded_host() != baseUrl->encoded_host()) {
    return std::nullopt;
  }
  resolved.set_scheme_id(scheme);  // written in lower case
  return std::string(resolved.buffer());
}

void discoverFeeds(std::string_view body, std::string_view finalAddress,
                   std::vector<std::string>& addresses, FeedSchemes schemes) {
  for (std::string_view tag : findLinkTags(body)) {
    if (!isFeedType(tag)) continue;
    const std::optional<std::string_view> href = findHref(tag);
    if (!href) continue;
    if (std::optional<std::string> address = acceptedFeedAddress(*href, finalAddress, schemes)) {
      addresses.push_back(std::move(*address));
    }
  }
}

}  // namespace vz::news
