/*
 * Opens a loopback listener and keeps accepted connections open without ever writing to them.
 * awaitClient moves one connection from the listen queue into held_, clientsWithin repeats that
 * until its time is up, and allClosedWithin empties held_ as the peers hang up. A connection still
 * in the queue is not in held_, so accept it before asking whether all are closed.
 */
#include "silent_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vz::testing {

using Clock = std::chrono::steady_clock;

SilentProxy::SilentProxy() {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // sin_port stays 0, so bind picks a free port and getsockname writes it back here.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size);
  ::listen(fd_, 64);
  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
}

SilentProxy::~SilentProxy() {
  for (int held : held_) ::close(held);
  ::close(fd_);
}

std::string SilentProxy::address() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> SilentProxy::environment() const {
  return {"https_proxy=" + address(),
          "HTTPS_PROXY=" + address(),
          "http_proxy=" + address(),
          "HTTP_PROXY=" + address(),
          "ALL_PROXY",
          "all_proxy",
          "NO_PROXY",
          "no_proxy"};
}

bool SilentProxy::awaitClient(std::chrono::milliseconds wait) {
  pollfd entry{fd_, POLLIN, 0};
  if (::poll(&entry, 1, static_cast<int>(wait.count())) <= 0) return false;
  const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (client < 0) return false;
  held_.push_back(client);
  return true;
}

std::size_t SilentProxy::clientsWithin(std::chrono::milliseconds wait) {
  std::size_t clients = 0;
  const Clock::time_point end = Clock::now() + wait;
  for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
    // Rounds down: with under 1 ms left, poll gets 0 and returns at once.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
    if (awaitClient(left)) ++clients;
  }
  return clients;
}

bool SilentProxy::allClosedWithin(std::chrono::milliseconds wait) {
  const Clock::time_point end = Clock::now() + wait;
  char chunk[4096];
  for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
    std::vector<pollfd> open;
    for (int held : held_) open.push_back({held, POLLIN, 0});
    if (open.empty()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
    if (::poll(open.data(), open.size(), static_cast<int>(left.count())) <= 0) return false;
    for (const pollfd& entry : open) {
      if (entry.revents == 0) continue;
      // What the host sent (the proxy request) is read and dropped until its end.
      if (::recv(entry.fd, chunk, sizeof chunk, 0) > 0) continue;
      ::close(entry.fd);
      // Reached when recv gives 0 (orderly end) or -1 (such as a reset). The loop walks the copy
      // in open, so held_ may shrink here.
      std::erase(held_, entry.fd);
    }
  }
  // The last close may have come in the final round, just as time ran out.
  return held_.empty();
}

}  // namespace vz::testing
