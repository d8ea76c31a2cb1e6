/*
 * Splits and decodes the target, then looks for an endpoint by the decoded path and falls back to
 * the static files. route and takesBody share endpointFor, so the decision to read a body and the
 * later dispatch agree on the endpoint.
 */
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
  std::string_view below;
  if (const Endpoint* endpoint = endpointFor(*path, &below)) {
    // `below` points into the local decoded path and is valid only during this call; a handler
    // that works on later must copy it.
    return endpoint->answer({req, below, target.query});
  }
  return files_.serve(req, *path);
}

bool Router::takesBody(const Request& head) const {
  const std::optional<std::string> path = decodePath(splitTarget(head.target()).path);
  std::string_view below;
  const Endpoint* endpoint = path ? endpointFor(*path, &below) : nullptr;
  return endpoint != nullptr && endpoint->takesBody;
}

const Endpoint* Router::endpointFor(std::string_view path, std::string_view* below) const {
  // Endpoints are tried in the order given and the first match wins.
  for (const Endpoint& endpoint : endpoints_) {
    if (path == endpoint.path) return &endpoint;
    // The '/' must follow directly: for "/api/list", "/api/list/u1" has it at index 9 and yields
    // "u1", while "/api/listx" has 'x' there.
    if (endpoint.below && path.size() > endpoint.path.size() && path.starts_with(endpoint.path) &&
        path[endpoint.path.size()] == '/') {
      *below = path.substr(endpoint.path.size() + 1);
      return &endpoint;
    }
  }
  return nullptr;
}

}  // namespace vz::http
