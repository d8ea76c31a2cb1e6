/*
 * Decides from the Origin and Sec-Fetch-Site fields whether a request may act, and supplies the
 * 403 for those that may not.
 */
#include "http/same_origin.h"

#include <boost/beast/core/string.hpp>

#include <iterator>

namespace vz::http {

bool sameOrigin(const Request& req) {
  const auto [origin, originEnd] = req.equal_range(beast_http::field::origin);
  // A second Origin is refused even when both are equal, so no choice between values is needed.
  if (origin != originEnd && (std::next(origin) != originEnd || origin->value() != kOwnOrigin))
    return false;
  const auto [site, siteEnd] = req.equal_range("Sec-Fetch-Site");
  if (site == siteEnd) return true;
  return std::next(site) == siteEnd && !boost::beast::iequals(site->value(), "cross-site");
}

Answer crossOriginRefusal() {
  return textAnswer(beast_http::status::forbidden, "cross-origin request refused\n");
}

}  // namespace vz::http
