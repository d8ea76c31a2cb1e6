// The host's request path under mutated requests from a socket, as a hostile local client sends
// them: 10,000 requests made from valid ones by a seeded generator (so every run sends the same),
// each on a connection of its own, within a time bound. Every byte that comes back must be
// HTTP answers, and afterwards the host must still answer exactly. Under Wine every socket call
// is a round trip to Wine's server, about ten times the cost, so the Windows executable gets the
// first 2,000 of the same requests.
#include "host_fixture.h"

#include "assets/asset_tree.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace vz::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

int requestCount() { return underWine() ? 2'000 : 10'000; }
constexpr auto kTimeBound = 180s;
constexpr int kClients = 4;

const std::array<std::string, 8> kSeeds = {
    requestText("GET", "/"),
    requestText("HEAD", "/gpt.png", {"Range: bytes=0-9,20-29"}),
    requestText("GET", "/news.html", {"Range: bytes=-100", "Connection: close"}),
    requestText("POST", "/api/news?id=nothing", {"Content-Length: 5"}) + "hello",
    requestText("PUT", "/x", {"Transfer-Encoding: chunked", "Expect: 100-continue"}) +
        "5\r\nhello\r\n0\r\n\r\n",
    requestText("GET", "http://127.0.0.1:43871/index.html", {"Accept: */*"}) +
        requestText("GET", "/claude.png"),
    requestText("OPTIONS", "/%2e%2e/%00", {"Host: other"}),
    "GET / HTTP/1.0\r\n\r\n",
};

// One mutation of a seed: byte flips, inserted or removed runs, a splice of another seed, a
// cut, or a field repeated many times.
std::string mutate(std::mt19937& random) {
  std::string text = kSeeds[random() % kSeeds.size()];
  const int steps = 1 + static_cast<int>(random() % 4);
  for (int s = 0; s < steps; ++s) {
    const std::size_t at = text.empty() ? 0 : random() % text.size();
    switch (random() % 6) {
      case 0:
        if (!text.empty()) text[at] = static_cast<char>(text[at] ^ (1u << (random() % 8)));
        break;
      case 1:
        text.insert(at, std::string(1 + random() % 64, static_cast<char>(random())));
        break;
      case 2:
        text.erase(at, random() % 16);
        break;
      case 3:
        text.insert(at, kSeeds[random() % kSeeds.size()]);
        break;
      case 4:
        text.resize(at);
        break;
      default: {
        std::string field = "X-" + std::to_string(random() % 100) + ": " +
                            std::string(random() % 2000, 'v') + "\r\n";
        for (int i = random() % 50; i > 0; --i) text.insert(std::min(at, text.size()), field);
      }
    }
  }
  return text;
}

// Sends `request` on a fresh connection, ends the sending side and reads to the end (at most a
// few seconds). The reply: everything the host sent.
std::string exchange(const std::string& request) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return "";
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(kHostPort);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string reply;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    char chunk[16384];
    pollfd entry{fd, POLLIN, 0};
    while (::poll(&entry, 1, 3000) > 0) {
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      reply.append(chunk, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return reply;
}

using SocketFuzz = RunningHost;

TEST_F(SocketFuzz, TenThousandMutatedRequestsThenExactAnswers) {
  std::atomic<int> next{0};
  std::atomic<int> malformed{0};
  const Clock::time_point deadline = Clock::now() + kTimeBound;
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, requests = requestCount()] {
      for (int i = next++; i < requests && Clock::now() < deadline; i = next++) {
        std::mt19937 random(static_cast<std::mt19937::result_type>(i));
        const std::string reply = exchange(mutate(random));
        if (!reply.empty() && !reply.starts_with("HTTP/1.1 ") && !reply.starts_with("HTTP/1.0 ")) {
          ++malformed;
        }
      }
    });
  }
  for (std::thread& client : clients) client.join();
  EXPECT_GE(next.load(), requestCount()) << "the time bound ended the run early";
  EXPECT_EQ(malformed.load(), 0);

  ASSERT_TRUE(host_->running());
  const Asset* file = findAsset("index.html");
  ASSERT_NE(file, nullptr);
  const std::optional<std::string_view> index = plainBytes(*file);
  ASSERT_TRUE(index.has_value());
  const auto page = fetch("/");
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->result_int(), 200u);
  EXPECT_EQ(page->body(), *index);
  const auto part = fetch("/", "GET", {"Range: bytes=5-14"});
  ASSERT_TRUE(part.has_value());
  EXPECT_EQ(part->result_int(), 206u);
  EXPECT_EQ(part->body(), index->substr(5, 10));
}

}  // namespace
}  // namespace vz::testing
