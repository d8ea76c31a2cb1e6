/*
 * A small blocking HTTP client on a plain loopback socket, which lets tests send bytes that a
 * proper client would not. send() writes raw text; receive() parses one response out of pending_,
 * reading more from the socket as needed and leaving surplus bytes there for the next call.
 * Failures are reported through return values, so each test decides what counts as an error.
 */
#include "http_client.h"

#include <boost/asio/buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

namespace vz::testing {
namespace {

// Reads more bytes into `pending`; false on end of stream, error or time-out.
bool readMore(int fd, std::string& pending) {
  char chunk[16384];
  for (;;) {
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n > 0) {
      pending.append(chunk, static_cast<std::size_t>(n));
      return true;
    }
    // A time-out set on the socket also arrives as n < 0, but with another errno, and ends the
    // read.
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

}  // namespace

Connection::Connection(unsigned short port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  timeval timeout{};
  timeout.tv_sec = std::chrono::duration_cast<std::chrono::seconds>(kIoTimeout).count();
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

Connection::~Connection() {
  if (fd_ >= 0) ::close(fd_);
}

bool Connection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL makes a write to a closed connection fail with an error instead of raising
    // SIGPIPE, which would by default end the test program.
    const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::optional<Response> Connection::receive(bool head) {
  beast_http::response_parser<beast_http::string_body> parser;
  parser.body_limit(64 * 1024 * 1024);
  // An answer to HEAD may declare a length but carries no body; without this the parser would wait
  // for bytes that do not come.
  parser.skip(head);
  boost::beast::error_code ec;
  while (!parser.is_done()) {
    if (!pending_.empty()) {
      const std::size_t used = parser.put(boost::asio::buffer(pending_), ec);
      pending_.erase(0, used);
      // need_more is no failure: the unparsed rest stays in pending_ until readMore adds to it.
      if (ec && ec != beast_http::error::need_more) return std::nullopt;
      if (!ec && used > 0) continue;
    }
    if (!readMore(fd_, pending_)) {
      // The parser takes an end of stream before any byte as a complete, empty (200) answer.
      if (!parser.got_some()) return std::nullopt;
      // A body with neither length nor chunking ends with the connection. put_eof completes such a
      // message, but reports an error for one that was cut short.
      parser.put_eof(ec);
      if (ec || !parser.is_done()) return std::nullopt;
    }
  }
  return parser.release();
}

bool Connection::closedByHost() {
  pending_.clear();
  char chunk[16384];
  for (;;) {
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n > 0) continue;
    if (n == 0) return true;
    if (errno == EINTR) continue;
    // A reset counts as closed, since closing a socket with unread request bytes can cause one; a
    // time-out does not.
    return errno == ECONNRESET;
  }
}

bool Connection::readable(std::chrono::milliseconds wait) {
  if (!pending_.empty()) return true;
  pollfd entry{fd_, POLLIN, 0};
  // poll also reports an end of stream, so true can mean closed as well as answered.
  return ::poll(&entry, 1, static_cast<int>(wait.count())) > 0;
}

std::string requestText(std::string_view method, std::string_view target,
                        std::initializer_list<std::string_view> fields, bool withHost) {
  std::string text;
  text.append(method).append(" ").append(target).append(" HTTP/1.1\r\n");
  if (withHost) text.append("Host: 127.0.0.1:43871\r\n");
  for (std::string_view field : fields) text.append(field).append("\r\n");
  text.append("\r\n");
  return text;
}

std::optional<Response> fetch(std::string_view target, std::string_view method,
                              std::initializer_list<std::string_view> fields) {
  Connection connection;
  if (!connection.connected() || !connection.send(requestText(method, target, fields))) {
    return std::nullopt;
  }
  return connection.receive(method == "HEAD");
}

}  // namespace vz::testing
