/*
 * Compares the name a request gives for its server with kListenAddress and answers a mismatch
 * itself, so the router never sees it.
 */
#include "http/host_guard.h"

#include "http/address.h"
#include "http/request_target.h"

#include <iterator>

namespace vz::http {

bool hostAllowed(const Request& req) {
  const Target target = splitTarget(req.target());
  if (target.absolute) return target.authority == kListenAddress;
  const auto [first, end] = req.equal_range(beast_http::field::host);
  // The empty range is ruled out first, as std::next must not step past the end.
  if (first == end || std::next(first) != end) return false;
  return first->value() == kListenAddress;
}

Answer hostGuard(const Request& req, const Router& router) {
  if (!hostAllowed(req)) return textAnswer(beast_http::status::forbidden, "invalid host\n");
  return router.route(req);
}

}  // namespace vz::http
