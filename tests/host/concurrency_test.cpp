// Every connection is served on its own: a client that stalls and a news call that waits on a
// slow news site hold up nobody else.
#include "host_fixture.h"
#include "silent_proxy.h"

#include <memory>
#include <thread>
#include <vector>

namespace vz::testing {
namespace {

using namespace std::chrono_literals;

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
  HostProcess host(scratch, proxy.environment());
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
