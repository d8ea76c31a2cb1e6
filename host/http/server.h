// The loopback listener: opened once, then serving every connection on a thread of its own, so a
// slow answer (a news call may take 40 s) never holds up another request.
#pragma once

#include "http/connection.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <string_view>

namespace vz::http {

class Server final {
 public:
  Server() = default;
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Opens a TCP listener on the IPv4 `address` and `port`. False when it cannot (the port is held
  // by another listener, binding is refused, the address is not IPv4). The listener is never
  // inherited by started programs.
  bool open(std::string_view address, unsigned short port);

  // Accepts connections and serves each with `handler` on a thread of its own; does not return.
  // A failed accept (no descriptors or threads to spare) drops that one connection and goes on.
  // REQUIRES: open() returned true; this object lives as long as the process.
  void serve(Handler handler);

 private:
  boost::asio::io_context io_;
  boost::asio::ip::tcp::acceptor acceptor_{io_};
  Handler handler_;  // constant once serve() has started
};

}  // namespace vz::http
