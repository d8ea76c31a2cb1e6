// The router: each endpoint's exact path (any method, any query) goes to its handler; every other
// path to the static files. The router knows no endpoint of its own; main wires them in.
// Read-only after construction; safe to share between threads as long as the handlers are.
#pragma once

#include "assets/asset_tree.h"
#include "http/answer.h"
#include "http/static_files.h"

#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace vz::http {

struct Endpoint {
  // The decoded path the endpoint answers, such as "/api/news"; must outlive the router.
  std::string_view path;
  // Answers from the request's raw query (without '?', empty when none). Called from several
  // threads at once.
  std::function<Answer(std::string_view query)> answer;
};

class Router final {
 public:
  // REQUIRES: `tree` outlives this object.
  Router(std::span<const Asset> tree, std::vector<Endpoint> endpoints);

  // A path that cannot be decoded (not starting with '/', a bad %-escape, a NUL) gets 400.
  Answer route(const Request& req) const;

 private:
  // Constant after construction.
  StaticFiles files_;
  std::vector<Endpoint> endpoints_;
};

}  // namespace vz::http
