// What every handler works with: a parsed request (head and body) and the answer to write back.
// Handlers never fail towards the server: every outcome, errors included, is an Answer.
#pragma once

#include <boost/beast/http/fields.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/http/string_body.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace vz::http {

namespace beast_http = boost::beast::http;

// The body is at most the server's body limit (connection.h); most requests have none.
using Request = beast_http::request<beast_http::string_body>;

struct Answer {
  // Status and header fields. The server adds Content-Length, Date and the connection fields.
  beast_http::response_header<> head;
  // The content as for GET: a view into the embedded tree, or bytes made for this answer. For
  // HEAD the server sends the same head and leaves the content out.
  std::variant<std::string_view, std::string> body;
  // Set by an endpoint whose answer waits on other servers (a news call may take 40 s): the
  // server then makes the answer by calling this on a thread of its own, away from the threads
  // that serve every connection, and writes that answer instead of this one. Only a few such
  // answers are made at once; past them the server answers 503 with Retry-After.
  std::function<Answer()> later;
  // May come with `later`: the server sets it once the client has closed its connection, so
  // that work nobody will read can stop.
  std::shared_ptr<std::atomic<bool>> clientGone;
};

inline std::string_view bodyBytes(const Answer& answer) {
  if (const auto* view = std::get_if<std::string_view>(&answer.body)) return *view;
  return std::get<std::string>(answer.body);
}

// A plain-text answer: the given status, text and "text/plain; charset=utf-8", with nosniff.
Answer textAnswer(beast_http::status status, std::string text);

// 405 "method not allowed\n" (as textAnswer) with the methods allowed, such as "GET, HEAD".
Answer methodNotAllowed(std::string_view allowed);

// An endpoint's JSON answer: the given status and body as "application/json", never cached
// (every call is answered afresh).
Answer jsonAnswer(unsigned status, std::string json);

}  // namespace vz::http
