#include "news/feed.h"

namespace vz::news {

Answer feed(std::string_view) { return {502, "{\"error\":\"feed unavailable\"}\n"}; }

}  // namespace vz::news
