// The title a feed gives itself: RSS channel/title or the Atom feed's title.
#pragma once

#include <string>
#include <string_view>

namespace vz::sources {

// The cleaned title of the feed document `body` (markup removed, references decoded, trimmed,
// runs of white space folded into one space),
// cut to at most `maxBytes` on a character boundary; empty when the body does not decode or has
// no title. Thread-safe.
std::string feedTitle(std::string_view body, std::size_t maxBytes);

}  // namespace vz::sources
