/*
 * Builds ready-made answers for handlers, which may still add header fields to them. The content
 * is moved into the answer as a string, so it does not depend on the caller's storage.
 */
#include "http/answer.h"

#include <utility>

namespace vz::http {

Answer textAnswer(beast_http::status status, std::string text) {
  Answer answer;
  answer.head.result(status);
  answer.head.set(beast_http::field::content_type, "text/plain; charset=utf-8");
  answer.head.set("X-Content-Type-Options", "nosniff");
  answer.body = std::move(text);
  return answer;
}

Answer methodNotAllowed(std::string_view allowed) {
  Answer answer = textAnswer(beast_http::status::method_not_allowed, "method not allowed\n");
  answer.head.set(beast_http::field::allow, allowed);
  return answer;
}

Answer jsonAnswer(unsigned status, std::string json) {
  Answer answer;
  // Beast's numeric overload accepts codes its enum does not name, but throws for a value above
  // 999.
  answer.head.result(status);
  answer.head.set(beast_http::field::content_type, "application/json");
  answer.head.set(beast_http::field::cache_control, "no-store");
  answer.body = std::move(json);
  return answer;
}

}  // namespace vz::http
