// The router of the two patterns: "/api/news" exactly (any method, any query) goes to the news
// handler; every other path to the static files. Read-only after construction; safe to share
// between threads as long as the news handler is.
#pragma once

#include "assets/asset_tree.h"
#include "http/answer.h"
#include "http/static_files.h"
#include "news/feed.h"

#include <functional>
#include <span>
#include <string_view>

namespace vz::http {

class Router final {
 public:
  // Answers one news call from the request's raw query (without '?'); vz::news::feed in the host.
  using NewsHandler = std::function<news::Answer(std::string_view query)>;

  // REQUIRES: `tree` outlives this object.
  Router(std::span<const Asset> tree, NewsHandler news);

  // A path that cannot be decoded (not starting with '/', a bad %-escape, a NUL) gets 400.
  Answer route(const Request& req) const;

 private:
  // Constant after construction.
  StaticFiles files_;
  NewsHandler news_;
};

}  // namespace vz::http
