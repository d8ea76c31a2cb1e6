// The loopback listener: opened once, then serving every connection asynchronously on a small
// fixed pool of I/O threads. A connection costs a socket and a few kilobytes, not a thread;
// answers that wait on other servers (a news call may take 40 s) are made on threads of their
// own (Answer::later), so they never hold up another request.
#pragma once

#include "http/connection.h"
#include "http/connection_table.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <memory>
#include <string_view>

namespace vz::http {

class Server final {
 public:
  Server() = default;
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Raises the open-file limit as far as it goes and opens a TCP listener on the IPv4 `address`
  // and `port`. False when it cannot (the port is held by another listener, binding is refused,
  // the address is not IPv4). The listener is never inherited by started programs.
  bool open(std::string_view address, unsigned short port);

  // Accepts connections and serves them with `handler`, reading only the bodies `takesBody`
  // allows (serveConnection); does not return. Past the connection cap (what the open-file limit
  // allows) a connection is closed to make room (ConnectionTable); when none can be, the new one
  // is closed. A failed accept is retried after a short pause. One timer, set for the earliest of
  // the connections' deadlines, closes those past their limit. When a flood of connections has
  // drained, the memory it held is given back. REQUIRES: open() returned true; this object lives
  // as long as the process.
  void serve(Handler handler, BodyRule takesBody = {});

 private:
  void accept();
  void retryAcceptSoon();
  void setSweep();
  void sweep();

  boost::asio::io_context io_;
  boost::asio::ip::tcp::acceptor acceptor_{io_};
  boost::asio::steady_timer acceptPause_{io_};
  // The sweep's timer, only touched on its strand.
  boost::asio::strand<boost::asio::io_context::executor_type> sweepStrand_{
      boost::asio::make_strand(io_)};
  boost::asio::steady_timer sweepTimer_{sweepStrand_};
  std::unique_ptr<ConnectionTable> connections_;  // made by open()
  Handler handler_;                               // constant once serve() has started
  BodyRule takesBody_;                            // constant once serve() has started
};

}  // namespace vz::http
