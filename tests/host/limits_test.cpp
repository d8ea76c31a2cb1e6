// The server's limits against a client on the same machine that means harm: a request head that
// trickles in is cut off, an answer taken too slowly is given up, and floods of silent
// connections, of bodies sent a byte at a time and of readers that never read, under a small
// open-file limit, still leave room for the page's next request.
#include "host_fixture.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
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
  expectThePageServed();
  EXPECT_TRUE(silent.front()->closedByHost()) << "the oldest idle connection was kept";
  EXPECT_TRUE(host.running());
}

// Bodies that come a byte at a time are not read: each request is answered at once and its
// connection ended, so 600 of them leave room under a 256-descriptor limit.
TEST(SlowBodies, AreAnsweredWithTheConnectionsEndInsteadOfRead) {
  if (underWine()) GTEST_SKIP() << "a file limit on the host's process bounds none of its sockets";
  Scratch scratch;
  HostProcess host(scratch, {}, 256);
  ASSERT_TRUE(host.awaitListening());
  std::vector<std::unique_ptr<Connection>> slow;
  for (int i = 0; i < 600; ++i) {
    slow.push_back(std::make_unique<Connection>());
    slow.back()->send(requestText(i % 2 ? "POST" : "GET", i % 3 ? "/" : "/api/news?id=kore",
                                  {"Content-Length: 60000"}) +
                      "x");
  }
  for (int second = 0; second < 3; ++second) {
    for (auto& connection : slow) connection->send("x");
    expectThePageServed();
  }
  Connection late;
  ASSERT_TRUE(late.send(requestText("POST", "/", {"Content-Length: 60000"}) + "x"));
  const auto answer = late.receive();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->result_int(), 405u);
  EXPECT_FALSE(answer->keep_alive());
  EXPECT_TRUE(late.closedByHost());
  EXPECT_TRUE(host.running());
}

// A raw client socket with a small receive buffer, so that an answer it does not read stalls
// the host's writing soon.
class Reader final {
 public:
  Reader() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int buffer = 4096;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(kHostPort);
    address.sin_addr.s_addr = htonl(0x7f000001);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~Reader() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool send(const std::string& bytes) {
    return fd_ >= 0 && ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                           static_cast<ssize_t>(bytes.size());
  }
  // Reads at most `most` bytes, waiting up to a second: their number, 0 at the end of the
  // stream, -1 on an error or when nothing came.
  ssize_t read(std::size_t most) {
    timeval second{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &second, sizeof second);
    char chunk[4096];
    return ::recv(fd_, chunk, std::min(most, sizeof chunk), 0);
  }

 private:
  int fd_ = -1;
};

// 60 clients that ask for the page many times over and never read, under a 128-descriptor
// limit: the connections that have gone longest without taking anything make room.
TEST(StalledReaders, LeaveRoomForThePage) {
  if (underWine()) GTEST_SKIP() << "a file limit on the host's process bounds none of its sockets";
  Scratch scratch;
  HostProcess host(scratch, {}, 128);
  ASSERT_TRUE(host.awaitListening());
  std::string pipelined;
  for (int i = 0; i < 20; ++i) pipelined += requestText("GET", "/");
  std::vector<std::unique_ptr<Reader>> stalled;
  for (int i = 0; i < 60; ++i) {
    stalled.push_back(std::make_unique<Reader>());
    stalled.back()->send(pipelined);
  }
  expectThePageServed();
  EXPECT_TRUE(host.running());
}

// A client that takes its answers at 1 KB a second, below the least rate the host keeps a
// connection for, loses the connection long before it has the page. It asks for the page twenty
// times over, more than the system's buffers take, so the host's writing waits on the client.
TEST(SlowReader, IsClosedOnceItFallsBelowTheLeastRate) {
  // The least rate is kept by the platform-free connection table, checked here on Linux; under
  // Wine this raw client with its small receive buffer is not given its connection.
  if (underWine()) GTEST_SKIP() << "the raw slow client is not connected under Wine";
  Scratch scratch;
  HostProcess host(scratch);
  ASSERT_TRUE(host.awaitListening());
  Reader reader;
  std::string pipelined;
  for (int i = 0; i < 20; ++i) pipelined += requestText("GET", "/");
  ASSERT_TRUE(reader.send(pipelined));
  const Clock::time_point start = Clock::now();
  std::size_t taken = 0;
  bool ended = false;
  while (!ended && Clock::now() - start < 60s) {
    const ssize_t n = reader.read(1024);
    if (n > 0) taken += static_cast<std::size_t>(n);
    ended = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    if (n > 0) std::this_thread::sleep_for(1s);
  }
  EXPECT_TRUE(ended) << "still open after a minute, " << taken << " bytes taken";
  const auto page = fetch("/");
  ASSERT_TRUE(page.has_value());
  EXPECT_GT(page->body().size(), taken) << "the whole page was taken";
}

}  // namespace
}  // namespace vz::testing
