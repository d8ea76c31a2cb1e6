#include "http/server.h"

#include <boost/asio/ip/address_v4.hpp>

#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#if !defined(_WIN32)
#include <fcntl.h>
#endif

namespace vz::http {
namespace {

namespace asio = boost::asio;
using boost::system::error_code;
using tcp = asio::ip::tcp;

// A descriptor that a started browser must not keep: the child would hold the port or a client's
// connection open after the host ends. (Windows handles are not inherited unless asked for.)
void keepFromChildren([[maybe_unused]] int descriptor) {
#if !defined(_WIN32)
  const int flags = ::fcntl(descriptor, F_GETFD);
  if (flags >= 0) ::fcntl(descriptor, F_SETFD, flags | FD_CLOEXEC);
#endif
}

// A refused accept (out of descriptors or memory, a connection aborted in the queue) passes;
// waiting a moment keeps a lasting shortage from spinning the thread.
constexpr auto kAcceptRetryPause = std::chrono::milliseconds(10);

}  // namespace

bool Server::open(std::string_view address, unsigned short port) {
  error_code ec;
  const auto ip = asio::ip::make_address_v4(address, ec);
  if (ec) return false;
  const tcp::endpoint endpoint(ip, port);
  acceptor_.open(endpoint.protocol(), ec);
  if (ec) return false;
  keepFromChildren(static_cast<int>(acceptor_.native_handle()));
#if !defined(_WIN32)
  // On POSIX this only lets a restart bind while old connections linger in TIME_WAIT; a second
  // listener on the port is still refused. Windows' option of that name would admit one.
  acceptor_.set_option(tcp::acceptor::reuse_address(true), ec);
#endif
  acceptor_.bind(endpoint, ec);
  if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    acceptor_.close(ec);
    return false;
  }
  return true;
}

void Server::serve(Handler handler) {
  handler_ = std::move(handler);
  while (acceptor_.is_open()) {
    tcp::socket socket(io_);
    error_code ec;
    acceptor_.accept(socket, ec);
    if (ec) {
      std::this_thread::sleep_for(kAcceptRetryPause);
      continue;
    }
    keepFromChildren(static_cast<int>(socket.native_handle()));
    // Answers are written whole, so waiting for acknowledgements only adds latency.
    socket.set_option(tcp::no_delay(true), ec);
    try {
      std::thread(serveConnection, std::move(socket), std::cref(handler_)).detach();
    } catch (const std::system_error&) {
      // No thread to spare: the connection is dropped (the socket closes with the thread object's
      // arguments) and the listener goes on.
    }
  }
}

}  // namespace vz::http
