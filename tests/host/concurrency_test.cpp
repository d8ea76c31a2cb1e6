// Every connection is served on its own: a client that stalls and a news call that waits on a
// slow news site hold up nobody else.
#include "host_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <thread>
#include <vector>

namespace vz::testing {
namespace {

using namespace std::chrono_literals;

// A proxy on an ephemeral loopback port that accepts connections and never answers: whatever
// the host fetches through it waits until its own time-out.
class SilentProxy final {
 public:
  SilentProxy() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size);
    ::listen(fd_, 16);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  ~SilentProxy() {
    for (int held : held_) ::close(held);
    ::close(fd_);
  }
  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // True once the host has connected, within `wait`.
  bool awaitClient(std::chrono::milliseconds wait) {
    pollfd entry{fd_, POLLIN, 0};
    if (::poll(&entry, 1, static_cast<int>(wait.count())) <= 0) return false;
    held_.push_back(::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC));
    return true;
  }

 private:
  int fd_ = -1;
  unsigned short port_ = 0;
  std::vector<int> held_;
};

using ConcurrencyTest = RunningHost;

TEST_F(ConcurrencyTest, StalledClientsHoldUpNobody) {
  std::vector<std::unique_ptr<Connection>> stalled;
  for (int i = 0; i < 50; ++i) {
    stalled.push_back(std::make_unique<Connection>());
    ASSERT_TRUE(stalled.back()->send(i % 2 ? "GET / HTTP/1.1\r\nHo" : ""));
  }
  const auto answer = fetch("/gpt.png");
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->result_int(), 200u);
}

TEST_F(ConcurrencyTest, ParallelClientsAllGetTheirAnswers) {
  std::vector<std::thread> clients;
  std::vector<int> ok(8, 0);
  for (std::size_t c = 0; c < ok.size(); ++c) {
    clients.emplace_back([&ok, c] {
      Connection connection;
      for (int i = 0; i < 25; ++i) {
        if (!connection.send(requestText("GET", c % 2 ? "/" : "/grok.png"))) return;
        const auto answer = connection.receive();
        if (answer && answer->result_int() == 200) ++ok[c];
      }
    });
  }
  for (std::thread& client : clients) client.join();
  for (int count : ok) EXPECT_EQ(count, 25);
}

// The news call goes through a proxy that never answers, so it waits (8 s per address); pages
// asked for meanwhile on other connections come at once.
TEST(SlowNews, PagesAreServedWhileANewsCallWaits) {
  SilentProxy proxy;
  Scratch scratch;
  HostProcess host(scratch, {"https_proxy=" + proxy.address(), "HTTPS_PROXY=" + proxy.address(),
                             "http_proxy=" + proxy.address(), "HTTP_PROXY=" + proxy.address(),
                             "ALL_PROXY", "all_proxy", "NO_PROXY", "no_proxy"});
  ASSERT_TRUE(host.awaitListening());

  Connection news;
  ASSERT_TRUE(news.send(requestText("GET", "/api/news?id=kore")));
  bool waiting = false;
  for (int i = 0; i < 500 && !waiting; ++i) {
    if (news.readable(0ms)) GTEST_SKIP() << "this build's news endpoint answered without fetching";
    waiting = proxy.awaitClient(20ms);
  }
  ASSERT_TRUE(waiting) << "the news call neither answered nor reached the proxy";
  for (std::string_view target : {"/", "/news.html", "/gpt.png"}) {
    const auto answer = fetch(target);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->result_int(), 200u);
  }
  Connection second;
  ASSERT_TRUE(second.send(requestText("GET", "/api/news?id=kore")));
  EXPECT_TRUE(proxy.awaitClient(10s)) << "a second news call waited for the first";
  EXPECT_FALSE(news.readable(0ms)) << "the news call was expected to still wait on the proxy";
}

}  // namespace
}  // namespace vz::testing
