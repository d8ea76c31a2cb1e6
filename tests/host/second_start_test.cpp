// Starting the host while the port is held: the new process opens a window onto whatever listens
// there and exits with 0; a first instance keeps serving.
#include "host_process.h"
#include "http_client.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vz::testing {
namespace {

using namespace std::chrono_literals;

// Holds port 43871 first, once with a running host and once with a bare listening socket, then
// starts a host and checks its exit status and the window lines in the record. The holder has to
// be listening before that host starts, or the host could take the port itself. Each test has its
// own Scratch.
constexpr std::string_view kStartAddress = "http://127.0.0.1:43871/index.html";

TEST(SecondStart, OpensAWindowOntoTheFirstAndExits) {
  Scratch scratch;
  HostProcess first(scratch);
  ASSERT_TRUE(first.awaitListening());
  // Waiting here puts the first start's line in the record before the second start adds its own.
  EXPECT_EQ(scratch.awaitRecorded(1), std::vector<std::string>{windowLine(kStartAddress)});

  HostProcess second(scratch);
  EXPECT_EQ(second.awaitExit(startAllowance()), 0);
  EXPECT_EQ(scratch.awaitRecorded(2),
            (std::vector<std::string>{windowLine(kStartAddress), windowLine(kStartAddress)}));

  EXPECT_TRUE(first.running());
  const auto answer = fetch("/");
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->result_int(), 200u);
}

TEST(SecondStart, PortHeldByAnotherProgram) {
  const int other = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  ::setsockopt(other, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(kHostPort);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(other, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The test never calls accept: the kernel completes connections from the backlog, so the port
  // looks held but no HTTP answer comes.
  ASSERT_EQ(::listen(other, 4), 0);

  Scratch scratch;
  HostProcess host(scratch);
  EXPECT_EQ(host.awaitExit(startAllowance()), 0);
  EXPECT_EQ(scratch.awaitRecorded(1), std::vector<std::string>{windowLine(kStartAddress)});
  ::close(other);
}

}  // namespace
}  // namespace vz::testing
