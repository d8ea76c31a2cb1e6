// Autodiscovery over arbitrary pages: the first line is the final address,
// the rest the body. Every appended address is https on the same host, and on
// UTF-8 input the scanners agree with RE2 running the patterns.
#include <re2/re2.h>
#include <boost/url/parse.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "news/discover.h"
#include "news/fuzz/fuzz_check.h"
#include "news/link_scan.h"

namespace {

using vz::news::fuzz::check;

void compareWithRe2(std::string_view body) {
  static const RE2 linkTag("((?i)<link\\b[^>]*>)");
  static const RE2 href("(?i)href\\s*=\\s*[\"']([^\"']+)[\"']");
  re2::StringPiece input(body.data(), body.size());
  re2::StringPiece match;
  std::vector<std::string_view> expected;
  while (RE2::FindAndConsume(&input, linkTag, &match))
    expected.emplace_back(match.data(), match.size());
  const std::vector<std::string_view> tags = vz::news::findLinkTags(body);
  check(tags == expected, "link tags differ from RE2");
  for (std::string_view tag : tags) {
    re2::StringPiece capture;
    const bool found = RE2::PartialMatch(re2::StringPiece(tag.data(), tag.size()), href, &capture);
    const auto ours = vz::news::findHref(tag);
    check(found == ours.has_value(), "href presence differs from RE2");
    if (found)
      check(*ours == std::string_view(capture.data(), capture.size()), "href differs from RE2");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  const std::string_view base = newline == std::string_view::npos
                                    ? std::string_view("https://news.example/")
                                    : input.substr(0, newline);
  const std::string_view body =
      newline == std::string_view::npos ? input : input.substr(newline + 1);
  std::vector<std::string> list;
  vz::news::discoverFeeds(body, base, list);
  // An appended address is not fed back through acceptedFeedAddress: that decodes references
  // again, and a decoded "&amp" inside it legitimately reads differently the second time.
  const auto baseUrl = boost::urls::parse_uri(base);
  for (const std::string& address : list) {
    check(address.starts_with("https://"), "appended a non-https address");
    const auto url = boost::urls::parse_uri(address);
    check(url.has_value(), "appended address is not a URI");
    check(baseUrl.has_value() && url->encoded_host() == baseUrl->encoded_host(),
          "appended address is on another host");
  }
  if (vz::news::fuzz::isValidUtf8(body)) compareWithRe2(body);
  return 0;
}
