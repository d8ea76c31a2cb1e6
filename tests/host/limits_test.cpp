// The server's limits against a client on the same machine that means harm: a request head that
// trickles in is cut off, and a flood of silent connections under a small open-file limit still
// leaves room for the page's next request.
#include "host_fixture.h"

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace vz::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// One header byte a second: the host closes the connection once the head is 10 s late, while a
// connection kept alive after its answer stays open through the same time.
TEST(SlowClient, AHeadThatTricklesInIsClosedAtTenSeconds) {
  Scratch scratch;
  HostProcess host(scratch);
  ASSERT_TRUE(host.awaitListening());
  Connection keptAlive;
  ASSERT_TRUE(keptAlive.send(requestText("HEAD", "/")));
  ASSERT_TRUE(keptAlive.receive(true).has_value());
  Connection slow;
  const Clock::time_point start = Clock::now();
  const std::string head = requestText("GET", "/");
  bool closed = false;
  for (std::size_t i = 0; i < head.size() && Clock::now() - start < 15s && !closed; ++i) {
    if (!slow.send(head.substr(i, 1))) break;
    closed = slow.readable(1000ms);
  }
  const auto open = Clock::now() - start;
  EXPECT_TRUE(closed || slow.closedByHost());
  EXPECT_GE(open, 9s);
  EXPECT_LT(open, 13s);
  ASSERT_TRUE(keptAlive.send(requestText("HEAD", "/"))) << "the kept-alive connection was closed";
  const auto again = keptAlive.receive(true);
  ASSERT_TRUE(again.has_value()) << "the kept-alive connection was closed";
  EXPECT_EQ(again->result_int(), 200u);
  const auto page = fetch("/");
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->result_int(), 200u);
}

// Under a 256-descriptor limit the host keeps fewer connections than that; 600 silent ones
// (more than the limit) push the oldest out, and a fresh GET / is answered at once.
TEST(ConnectionFlood, AFreshRequestIsServedUnderALowFileLimit) {
  if (underWine()) {
    GTEST_SKIP() << "Wine's server holds the Windows executable's sockets, so a file limit on the "
                    "host's process bounds none of them";
  }
  Scratch scratch;
  HostProcess host(scratch, {}, 256);
  ASSERT_TRUE(host.awaitListening());
  std::vector<std::unique_ptr<Connection>> silent;
  for (int i = 0; i < 600; ++i) {
    silent.push_back(std::make_unique<Connection>());
    if (i % 2 == 1) silent.back()->send("GET / HTTP/1.1\r\n");
  }
  for (int round = 0; round < 3; ++round) {
    const Clock::time_point start = Clock::now();
    const auto page = fetch("/");
    ASSERT_TRUE(page.has_value()) << "round " << round;
    EXPECT_EQ(page->result_int(), 200u);
    EXPECT_LT(Clock::now() - start, 5s);
  }
  EXPECT_TRUE(silent.front()->closedByHost()) << "the oldest idle connection was kept";
  EXPECT_TRUE(host.running());
}

}  // namespace
}  // namespace vz::testing
