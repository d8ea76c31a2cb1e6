#include "http/server.h"

#include "http/file_limit.h"
#include "http/free_memory.h"

#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/strand.hpp>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#if !defined(_WIN32)
#include <fcntl.h>
#endif

namespace vz::http {
namespace {

namespace asio = boost::asio;
using boost::system::error_code;
using tcp = asio::ip::tcp;

// Two threads keep a page's parallel requests flowing; more only add contention on a desktop.
constexpr unsigned kIoThreads = 2;

// A descriptor that a started browser must not keep: the child would hold the port or a client's
// connection open after the host ends. (Windows handles are not inherited unless asked for.)
void keepFromChildren([[maybe_unused]] int descriptor) {
#if !defined(_WIN32)
  const int flags = ::fcntl(descriptor, F_GETFD);
  if (flags >= 0) ::fcntl(descriptor, F_SETFD, flags | FD_CLOEXEC);
#endif
}

bool outOfDescriptors(const error_code& ec) {
  return ec == asio::error::no_descriptors || ec == std::errc::too_many_files_open_in_system;
}

// The sweep runs this long after the earliest deadline, so that one pass closes every connection
// that falls due about then instead of waking once for each.
constexpr auto kSweepSlack = std::chrono::milliseconds(100);

// A refused accept (out of descriptors or memory, a connection aborted in the queue) passes;
// waiting a moment keeps a lasting shortage from spinning the thread.
constexpr auto kAcceptRetryPause = std::chrono::milliseconds(10);

}  // namespace

bool Server::open(std::string_view address, unsigned short port) {
  connections_ = std::make_unique<ConnectionTable>(
      connectionCap(raiseOpenFileLimit()),
      [this] { asio::post(sweepStrand_, [this] { setSweep(); }); }, releaseFreeMemory);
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

void Server::serve(Handler handler, BodyRule takesBody) {
  handler_ = std::move(handler);
  takesBody_ = std::move(takesBody);
  accept();
  std::vector<std::thread> pool;
  for (unsigned i = 1; i < kIoThreads; ++i) pool.emplace_back([this] { io_.run(); });
  io_.run();
  for (std::thread& thread : pool) thread.join();
}

void Server::accept() {
  acceptor_.async_accept(asio::make_strand(io_), [this](error_code ec, tcp::socket socket) {
    if (ec) {
      // Out of descriptors: a connection makes room for the next accept.
      if (outOfDescriptors(ec)) connections_->makeRoom();
      return retryAcceptSoon();
    }
    keepFromChildren(static_cast<int>(socket.native_handle()));
    // Answers are written whole, so waiting for acknowledgements only adds latency.
    socket.set_option(tcp::no_delay(true), ec);
    if (connections_->admit()) {
      serveConnection(std::move(socket), handler_, takesBody_, *connections_);
    } else {
      socket.close(ec);
    }
    accept();
  });
}

// Sets the timer for the table's next deadline, cancelling the wait set before (whose handler then
// does nothing); with no deadline left the timer stays unset until the table wakes it.
void Server::setSweep() {
  const std::optional<Clock::time_point> due = connections_->nextDeadline();
  if (!due) return;
  sweepTimer_.expires_at(*due + kSweepSlack);
  sweepTimer_.async_wait([this](error_code ec) {
    if (!ec) sweep();
  });
}

void Server::sweep() {
  connections_->closeExpired(Clock::now());
  setSweep();
}

void Server::retryAcceptSoon() {
  acceptPause_.expires_after(kAcceptRetryPause);
  acceptPause_.async_wait([this](error_code) { accept(); });
}

}  // namespace vz::http
