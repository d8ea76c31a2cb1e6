// A proxy on an ephemeral loopback port that accepts connections and never answers: whatever the
// host fetches through it waits until its own time-out. It tells the tests when the host
// connects and when the host gives a connection up.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace vz::testing {

class SilentProxy final {
 public:
  SilentProxy();
  ~SilentProxy();
  SilentProxy(const SilentProxy&) = delete;
  SilentProxy& operator=(const SilentProxy&) = delete;

  std::string address() const;
  // The environment that sends every news fetch of a host through this proxy.
  std::vector<std::string> environment() const;
  // True once the host has connected, within `wait`; the connection is then held.
  bool awaitClient(std::chrono::milliseconds wait);
  // Accepts every connection the host makes within `wait`; answers how many.
  std::size_t clientsWithin(std::chrono::milliseconds wait);
  // True when the host has closed every connection held, within `wait`.
  bool allClosedWithin(std::chrono::milliseconds wait);

 private:
  int fd_ = -1;
  unsigned short port_ = 0;
  std::vector<int> held_;  // accepted, not yet closed by the host
};

}  // namespace vz::testing
