// A plain HTTP/1.1 client over one TCP connection to the host's port, able to send any bytes
// (valid requests or not) and to read the answers with Beast's parser. Every read and write gives
// up after kIoTimeout, so a host that hangs fails the test instead of stalling it.
#pragma once

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vz::testing {

namespace beast_http = boost::beast::http;
using Response = beast_http::response<beast_http::string_body>;

inline constexpr auto kIoTimeout = std::chrono::seconds(10);
inline constexpr unsigned short kHostPort = 43871;

class Connection final {
 public:
  explicit Connection(unsigned short port = kHostPort);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool connected() const { return fd_ >= 0; }
  bool send(std::string_view bytes);
  // The next answer; pass `head` when it answers a HEAD request. nullopt when the connection
  // ended, timed out or sent something that is not an answer.
  std::optional<Response> receive(bool head = false);
  // True when the host closes the connection (reading end of stream or a reset) within the
  // time-out, after reading and dropping whatever it still sent.
  bool closedByHost();
  // True when bytes can be read within `wait`.
  bool readable(std::chrono::milliseconds wait);

 private:
  int fd_ = -1;
  std::string pending_;  // bytes read but not yet parsed
};

// One request on a fresh connection: "GET <target>" with Host 127.0.0.1:43871 and `fields`
// (whole lines without CRLF), read up to the answer.
std::optional<Response> fetch(std::string_view target, std::string_view method = "GET",
                              std::initializer_list<std::string_view> fields = {});

// A request text: request line, Host 127.0.0.1:43871 (unless `withHost` is false), `fields`.
std::string requestText(std::string_view method, std::string_view target,
                        std::initializer_list<std::string_view> fields = {}, bool withHost = true);

}  // namespace vz::testing
