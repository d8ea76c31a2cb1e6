// The router: each endpoint's exact path (any method, any query), and for an endpoint that asks
// for them the paths below it, goes to its handler; every other path to the static files. The
// router knows no endpoint of its own; main wires them in. Read-only after construction; safe to
// share between threads as long as the handlers are.
#pragma once

#include "assets/asset_tree.h"
#include "http/answer.h"
#include "http/static_files.h"

#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace vz::http {

// One request as an endpoint sees it.
struct Call {
  const Request& req;
  // For an endpoint with `below`: the decoded path after its own path and '/' (empty for its
  // own path); else empty.
  std::string_view below;
  std::string_view query;  // the raw query, without '?' (empty when none)
};

struct Endpoint {
  // The decoded path the endpoint answers, such as "/api/news"; must outlive the router.
  std::string_view path;
  // Answers any method. Called from several threads at once.
  std::function<Answer(const Call& call)> answer;
  // Also answers every path under `path` + '/' ("/api/sources/u1" for "/api/sources").
  bool below = false;
  // Reads a request body; every other path's body is left unread (BodyRule, connection.h).
  bool takesBody = false;
};

class Router final {
 public:
  // REQUIRES: `tree` outlives this object.
  Router(std::span<const Asset> tree, std::vector<Endpoint> endpoints);

  // A path that cannot be decoded (not starting with '/', a bad %-escape, a NUL) gets 400.
  Answer route(const Request& req) const;
  // Whether `head` goes to an endpoint that takes a body (a BodyRule).
  bool takesBody(const Request& head) const;

 private:
  // The endpoint answering the decoded `path`, with what lies below its own path in `*below`;
  // nullptr for the static files.
  const Endpoint* endpointFor(std::string_view path, std::string_view* below) const;

  // Constant after construction.
  StaticFiles files_;
  std::vector<Endpoint> endpoints_;
};

}  // namespace vz::http
