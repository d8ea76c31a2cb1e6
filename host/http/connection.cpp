#include "http/connection.h"

#include "http/http_date.h"

#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/span_body.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <optional>
#include <string_view>
#include <utility>

namespace vz::http {
namespace {

namespace asio = boost::asio;
using boost::beast::error_code;
using tcp = asio::ip::tcp;

constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

// The answer a client gets for a request that could not be read, or nullopt when the connection
// simply ended (closed, reset, cut off mid-request) and there is nobody to answer.
std::optional<Answer> refusalFor(const error_code& ec) {
  if (ec.category() != beast_http::make_error_code(beast_http::error::bad_target).category()) {
    return std::nullopt;
  }
  switch (static_cast<beast_http::error>(ec.value())) {
    case beast_http::error::end_of_stream:
    case beast_http::error::partial_message:
      return std::nullopt;
    case beast_http::error::header_limit:
      return textAnswer(beast_http::status::request_header_fields_too_large,
                        "request header fields too large\n");
    case beast_http::error::body_limit:
      return textAnswer(beast_http::status::payload_too_large, "request body too large\n");
    default:
      return textAnswer(beast_http::status::bad_request, "bad request\n");
  }
}

// A request whose transfer coding does not end in chunked has no knowable length (RFC 9112
// section 6.3); reading it as bodiless would take its body for the next request.
bool hasUnframedBody(const beast_http::request_parser<beast_http::string_body>& parser) {
  return parser.get().count(beast_http::field::transfer_encoding) != 0 && !parser.chunked();
}

bool expectsContinue(const beast_http::request<beast_http::string_body>& req) {
  return req.version() >= 11 &&
         boost::beast::iequals(req[beast_http::field::expect], "100-continue");
}

// Writes `answer` with the fields every answer carries; for HEAD (`withBody` false) the head
// alone, with the Content-Length the content would have. False when writing failed.
bool writeAnswer(tcp::socket& socket, Answer answer, unsigned version, bool keepAlive,
                 bool withBody) {
  const std::string_view bytes = bodyBytes(answer);
  beast_http::response<beast_http::span_body<const char>> res(std::move(answer.head));
  res.version(version);
  res.set(beast_http::field::date, httpDate());
  res.content_length(bytes.size());
  res.keep_alive(keepAlive);
  if (withBody) res.body() = {bytes.data(), bytes.size()};
  beast_http::response_serializer<beast_http::span_body<const char>> serializer(res);
  error_code ec;
  if (withBody) {
    beast_http::write(socket, serializer, ec);
  } else {
    beast_http::write_header(socket, serializer, ec);
  }
  return !ec;
}

}  // namespace

void serveConnection(tcp::socket socket, const Handler& handler) {
  boost::beast::flat_buffer buffer;
  error_code ec;
  for (;;) {
    beast_http::request_parser<beast_http::string_body> parser;
    parser.header_limit(kHeaderLimit);
    parser.body_limit(kBodyLimit);
    beast_http::read_header(socket, buffer, parser, ec);
    if (!ec && hasUnframedBody(parser)) ec = beast_http::error::bad_transfer_encoding;
    if (!ec && !parser.is_done() && expectsContinue(parser.get())) {
      asio::write(socket, asio::buffer(kContinue), ec);
    }
    if (!ec) beast_http::read(socket, buffer, parser, ec);
    if (ec) {
      if (std::optional<Answer> refusal = refusalFor(ec)) {
        writeAnswer(socket, std::move(*refusal), 11, false, true);
      }
      break;
    }
    const bool keepAlive = parser.get().keep_alive();
    const Request& req = parser.get().base();
    const bool withBody = req.method() != beast_http::verb::head;
    if (!writeAnswer(socket, handler(req), req.version(), keepAlive, withBody) || !keepAlive) {
      break;
    }
  }
  socket.shutdown(tcp::socket::shutdown_send, ec);
  socket.close(ec);
}

}  // namespace vz::http
