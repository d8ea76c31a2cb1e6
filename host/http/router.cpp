#include "http/router.h"

#include "http/request_target.h"

#include <optional>
#include <string>
#include <utility>

namespace vz::http {

Router::Router(std::span<const Asset> tree, std::vector<Endpoint> endpoints)
    : files_(tree), endpoints_(std::move(endpoints)) {}

Answer Router::route(const Request& req) const {
  const Target target = splitTarget(req.target());
  const std::optional<std::string> path = decodePath(target.path);
  if (!path) return textAnswer(beast_http::status::bad_request, "bad request\n");
  const std::string_view decoded = *path;
  for (const Endpoint& endpoint : endpoints_) {
    if (decoded == endpoint.path) return endpoint.answer({req, {}, target.query});
    if (endpoint.below && decoded.size() > endpoint.path.size() &&
        decoded.starts_with(endpoint.path) && decoded[endpoint.path.size()] == '/') {
      return endpoint.answer({req, decoded.substr(endpoint.path.size() + 1), target.query});
    }
  }
  return files_.serve(req, *path);
}

}  // namespace vz::http
