// Feed autodiscovery: the RSS and Atom feeds a web page announces with link
// tags, kept when they are https addresses on the page's own host.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::news {

// Which schemes an announced feed may have: https only (the fixed sources), or also plain http
// when the page itself came over plain http (a source the user gave; never a step down from an
// https page).
enum class FeedSchemes { httpsOnly, httpOnHttpPages };

// Resolves `href` (an href value as written, references not yet decoded)
// against `base` and gives the full address when it is https (or as `schemes`
// allows) on the same host name as `base` (ports ignored, letter case counts);
// nullopt otherwise.
std::optional<std::string> acceptedFeedAddress(std::string_view href, std::string_view base,
                                               FeedSchemes schemes = FeedSchemes::httpsOnly);

// Appends to `addresses`, in the page's order, every announced feed of `body`
// that acceptedFeedAddress accepts against `finalAddress`. No de-duplication,
// no limit. Thread-safe.
void discoverFeeds(std::string_view body, std::string_view finalAddress,
                   std::vector<std::string>& addresses,
                   FeedSchemes schemes = FeedSchemes::httpsOnly);

}  // namespace vz::news
