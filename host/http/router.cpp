#include "http/router.h"

#include "http/request_target.h"

#include <optional>
#include <string>
#include <utility>

namespace vz::http {
namespace {

constexpr std::string_view kNewsPath = "/api/news";

Answer newsAnswer(news::Answer news) {
  Answer answer;
  answer.head.result(news.status);
  answer.head.set(beast_http::field::content_type, "application/json");
  answer.head.set(beast_http::field::cache_control, "no-store");
  answer.body = std::move(news.body);
  return answer;
}

}  // namespace

Router::Router(std::span<const Asset> tree, NewsHandler news)
    : files_(tree), news_(std::move(news)) {}

Answer Router::route(const Request& req) const {
  const Target target = splitTarget(req.target());
  const std::optional<std::string> path = decodePath(target.path);
  if (!path) return textAnswer(beast_http::status::bad_request, "bad request\n");
  if (*path == kNewsPath) return newsAnswer(news_(target.query));
  return files_.serve(req, *path);
}

}  // namespace vz::http
