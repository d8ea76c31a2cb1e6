// News calls from a client that means harm: only a few are made at once and the rest are told to
// come back, a fetch stops when its client leaves, and another site's request is refused before
// anything is fetched. The news sites sit behind a proxy on loopback that never answers, so a
// fetch waits there, and every request the host makes for a call shows as a connection to it.
#include "host_fixture.h"
#include "silent_proxy.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vz::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How many answers the host makes at once on threads of their own.
constexpr int kFetchesAtOnce = 8;

const std::string kNewsCall = requestText("GET", "/api/news?id=kore");

enum class Start { fetching, answered, stuck };

// Sends `count` news calls, each on a connection of its own kept in `calls`, and waits (up to 10 s
// each) until each one's fetch has reached the proxy: `fetching` when all have, else how the
// first that did not ended (answered, or neither answered nor fetching).
Start startNewsCalls(SilentProxy& proxy, int count,
                     std::vector<std::unique_ptr<Connection>>* calls) {
  for (int i = 0; i < count; ++i) {
    calls->push_back(std::make_unique<Connection>());
    Connection& call = *calls->back();
    if (!call.send(kNewsCall)) return Start::stuck;
    bool fetching = false;
    for (int step = 0; step < 500 && !fetching; ++step) {
      if (call.readable(0ms)) return Start::answered;
      fetching = proxy.awaitClient(20ms);
    }
    if (!fetching) return Start::stuck;
  }
  return Start::fetching;
}

// Under Wine, WinHTTP may take the proxy from the system's settings rather than the environment.
constexpr std::string_view kNotThroughTheProxy =
    "this host's news fetches do not go through the environment's proxy";

// Past the fetches under way, a news call is answered 503 with Retry-After at once and reaches no
// news site; a flood of such calls, under a small open-file limit, leaves room for the page.
TEST(NewsCallCap, PastEightFetchesACallIsToldToComeBack) {
  SilentProxy proxy;
  Scratch scratch;
  // Under Wine a file limit on the host's process bounds none of its sockets.
  HostProcess host(scratch, proxy.environment(), underWine() ? 0 : 128);
  ASSERT_TRUE(host.awaitListening());
  std::vector<std::unique_ptr<Connection>> fetching;
  const Start start = startNewsCalls(proxy, kFetchesAtOnce, &fetching);
  ASSERT_NE(start, Start::stuck) << "a news call neither fetched nor was answered";
  if (start == Start::answered) GTEST_SKIP() << kNotThroughTheProxy;
  expectThePageServed();

  for (int i = 0; i < 4; ++i) {
    Connection late;
    ASSERT_TRUE(late.send(kNewsCall));
    const auto answer = late.receive();
    ASSERT_TRUE(answer.has_value()) << "late call " << i;
    EXPECT_EQ(answer->result_int(), 503u);
    EXPECT_EQ((*answer)[boost::beast::http::field::retry_after], "5");
    EXPECT_EQ(answer->body(), "busy, try again\n");
  }
  EXPECT_EQ(proxy.clientsWithin(300ms), 0u) << "a call past the cap fetched";

  std::vector<std::unique_ptr<Connection>> flood;
  for (int i = 0; i < 300; ++i) {
    flood.push_back(std::make_unique<Connection>());
    flood.back()->send(kNewsCall);
  }
  expectThePageServed();
  for (const auto& call : fetching) {
    EXPECT_FALSE(call->readable(0ms)) << "a fetch under way was answered or closed";
  }
  EXPECT_TRUE(host.running());
}

// Clients that leave while their news is fetched: each fetch stops within a few seconds (its
// connection to the news site ends), goes on to none of the source's other addresses, and gives
// its place back, so the next calls fetch instead of being told to come back.
TEST(NewsCallCancel, AFetchStopsWhenItsClientLeaves) {
  SilentProxy proxy;
  Scratch scratch;
  HostProcess host(scratch, proxy.environment());
  ASSERT_TRUE(host.awaitListening());
  std::vector<std::unique_ptr<Connection>> leaving;
  const Start start = startNewsCalls(proxy, kFetchesAtOnce, &leaving);
  ASSERT_NE(start, Start::stuck) << "a news call neither fetched nor was answered";
  if (start == Start::answered) GTEST_SKIP() << kNotThroughTheProxy;
  const Clock::time_point left = Clock::now();
  leaving.clear();
  // libcurl looks at the flag about once a second; WinHTTP only once the request waiting on the
  // proxy has timed out (8 s), between one request and the next.
  ASSERT_TRUE(proxy.allClosedWithin(12s)) << "a fetch went on after its client had left";
  const auto took = Clock::now() - left;
  if (!underWine()) {
    EXPECT_LT(took, 4s) << "the fetches took this long to stop";
  }
  EXPECT_EQ(proxy.clientsWithin(1s), 0u) << "a fetch went on to its source's next address";

  std::vector<std::unique_ptr<Connection>> next;
  EXPECT_EQ(startNewsCalls(proxy, kFetchesAtOnce, &next), Start::fetching)
      << "the places of the stopped fetches were not given back";
  expectThePageServed();
}

struct Refused {
  std::string_view method;
  std::string_view fields;  // header lines, CRLF between them; empty for none
  unsigned status;
  std::string_view body = "";  // sent after the head
};

// Only the app's own page may make the host fetch: a request of another method, or one that says
// it comes from another site, is refused and no news site is asked; the same request from the
// app's own page is fetched, which shows that a fetch would have been seen.
TEST(NewsCallOrigin, AnotherSitesRequestIsRefusedBeforeAnyFetch) {
  SilentProxy proxy;
  Scratch scratch;
  HostProcess host(scratch, proxy.environment());
  ASSERT_TRUE(host.awaitListening());
  const Refused cases[] = {
      {"POST", "", 405},
      {"POST", "Content-Type: text/plain\r\nContent-Length: 2", 405, "{}"},
      {"PUT", "Origin: http://127.0.0.1:43871", 405},
      {"DELETE", "", 405},
      {"OPTIONS", "Origin: https://news.example\r\nAccess-Control-Request-Method: GET", 405},
      {"POST", "Origin: https://news.example\r\nContent-Length: 0", 405},
      {"GET", "Origin: https://news.example", 403},
      {"GET", "Origin: null", 403},
      {"GET", "Origin: http://localhost:43871", 403},
      {"GET", "Origin: http://127.0.0.1:43871\r\nOrigin: http://127.0.0.1:43871", 403},
      {"GET", "Sec-Fetch-Site: cross-site", 403},
      {"GET", "Sec-Fetch-Site: Cross-Site", 403},
      {"GET", "Origin: http://127.0.0.1:43871\r\nSec-Fetch-Site: cross-site", 403},
      {"HEAD", "Sec-Fetch-Site: cross-site", 403},
  };
  for (const Refused& refused : cases) {
    SCOPED_TRACE(std::string(refused.method) + " with " + std::string(refused.fields));
    Connection call;
    const std::string head =
        refused.fields.empty() ? requestText(refused.method, "/api/news?id=kore")
                               : requestText(refused.method, "/api/news?id=kore", {refused.fields});
    ASSERT_TRUE(call.send(head + std::string(refused.body)));
    const bool isHead = refused.method == "HEAD";
    const auto answer = call.receive(isHead);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->result_int(), refused.status);
    if (refused.status == 405) {
      EXPECT_EQ((*answer)[boost::beast::http::field::allow], "GET, HEAD");
    }
    if (refused.status == 403 && !isHead) {
      EXPECT_EQ(answer->body(), "cross-origin request refused\n");
    }
  }
  EXPECT_EQ(proxy.clientsWithin(1s), 0u) << "a refused request made the host fetch";

  Connection own;
  ASSERT_TRUE(
      own.send(requestText("GET", "/api/news?id=kore",
                           {"Origin: http://127.0.0.1:43871", "Sec-Fetch-Site: same-origin"})));
  bool fetched = false;
  for (int step = 0; step < 500 && !fetched; ++step) {
    if (own.readable(0ms)) GTEST_SKIP() << kNotThroughTheProxy;
    fetched = proxy.awaitClient(20ms);
  }
  EXPECT_TRUE(fetched) << "the app's own request was not fetched";
}

}  // namespace
}  // namespace vz::testing
