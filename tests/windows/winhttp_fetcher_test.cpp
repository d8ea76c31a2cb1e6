// The WinHTTP fetcher, run under Wine against the scripted news site (tests/news/origin_server.py)
// that tests/windows/run_fetcher_test.sh starts on loopback. The site's ports and request log come
// from VEZIZOV_ORIGIN_HTTP_PORT, VEZIZOV_ORIGIN_HTTPS_PORT and VEZIZOV_ORIGIN_LOG. Wine's WinHTTP
// trusts the roots it reads from the machine's bundle, and a test authority added to Wine's own
// stores is not consulted: the script runs the WinHttps tests a second time with a bundle that
// adds the site's authority (VEZIZOV_ORIGIN_CA_TRUSTED set); every other test runs without it,
// where the site's authority is unknown.
#include "news/winhttp_fetcher.h"
#include "news/endpoint.h"

#include <winsock2.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vz::news {
namespace {

using std::chrono::milliseconds;

// Runs the fetcher against the scripted site and checks two things: the result it hands back and
// the requests the site logged. Addresses and the log's path come from the environment through
// variable, which gives an empty string for a name that is not set. The WinHttpFetch fixture notes
// the log's length before each test, and seenSinceSetUp returns what was added after it, so tests
// sharing one site must run one after another. WinHttpsFetch adds the condition for TLS tests, and
// OwnListener plays the port that the policy must keep the fetcher away from.
std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? "" : value;
}

// Tests compare final addresses and referers with these strings exactly, so expected values should
// be built here too, with the same host name and port.
std::string http(const std::string& target) {
  return "http://localhost:" + variable("VEZIZOV_ORIGIN_HTTP_PORT") + target;
}
std::string https(const std::string& target) {
  return "https://localhost:" + variable("VEZIZOV_ORIGIN_HTTPS_PORT") + target;
}

// The policy of a source whose origin is the test site: loopback allowed, and no own listener
// (port 0 is never connected to).
ConnectPolicy sitePolicy() { return ConnectPolicy(http(""), 0); }

// One request as the site logged it.
struct Seen {
  // The members stand in the order of the log's tab-separated columns; readLog fills them by
  // position.
  std::string scheme, host, target, userAgent, referer, acceptEncoding, cookie;
};

std::vector<Seen> readLog() {
  std::vector<Seen> seen;
  std::ifstream log(variable("VEZIZOV_ORIGIN_LOG"));
  for (std::string line; std::getline(log, line);) {
    std::vector<std::string> f;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
    // Splitting with getline drops an empty last field: a line that ends in a tab because no
    // cookie was sent gives six fields, not seven. Padding to seven keeps f[6] valid and reads the
    // missing cookie as empty.
    f.resize(7);
    seen.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
  }
  return seen;
}

class WinHttpFetch : public ::testing::Test {
 protected:
  void SetUp() override { mark_ = readLog().size(); }
  std::vector<Seen> seenSinceSetUp() const {
    std::vector<Seen> seen = readLog();
    // Relies on the log only growing while a test runs; mark_ must not exceed the number of lines
    // read now.
    seen.erase(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(mark_));
    return seen;
  }
  // Makes a new fetcher for every call. Tests that need one fetcher to serve several addresses, or
  // another policy, build their own.
  static bool fetch(const std::string& address, FetchResult* result,
                    milliseconds timeout = milliseconds(10000)) {
    WinHttpFetcher fetcher(sitePolicy(), timeout);
    return fetcher.fetch(address, result);
  }

  // Within reach of the tests so that one with several cases can move it between them.
  std::size_t mark_ = 0;
};

// Holds only while the site's authority is unknown, so the suite's name has to stay outside the
// WinHttps tests that the script repeats with the authority trusted.
TEST(WinHttpTrust, AnUnknownAuthorityIsRefused) {
  WinHttpFetcher fetcher(sitePolicy());
  FetchResult result;
  EXPECT_FALSE(fetcher.fetch(https("/feed/x"), &result));
}

TEST_F(WinHttpFetch, NineRedirectsAreFollowedWithUserAgentAcceptEncodingAndReferer) {
  FetchResult result;
  ASSERT_TRUE(fetch(http("/hops/9"), &result));
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(result.finalAddress, http("/hops/0"));
  const std::vector<Seen> seen = seenSinceSetUp();
  // From /hops/9 down to /hops/0 makes nine redirects and ten requests.
  ASSERT_EQ(seen.size(), 10u);
  // The expected header follows the fetcher's own ability: gzip is asked for only where it can be
  // decoded.
  const std::string acceptEncoding = WinHttpFetcher(sitePolicy()).decodesGzip() ? "gzip" : "";
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].userAgent, kUserAgent) << i;
    EXPECT_EQ(seen[i].acceptEncoding, acceptEncoding) << i;
    // Each request after the first names the full address of the one that redirected to it.
    EXPECT_EQ(seen[i].referer, i == 0 ? "" : http(seen[i - 1].target)) << i;
  }
  EXPECT_FALSE(fetch(http("/hops/10"), &result));
  // /hops/10 would take an eleventh request. The fetcher gives up after ten, so the log holds 10 +
  // 10 = 20 lines.
  EXPECT_EQ(seenSinceSetUp().size(), 20u);
}

TEST_F(WinHttpFetch, NoCookiesAreKept) {
  FetchResult result;
  ASSERT_TRUE(fetch(http("/cookie"), &result));
  ASSERT_TRUE(fetch(http("/cookie"), &result));
  for (const Seen& s : seenSinceSetUp()) EXPECT_EQ(s.cookie, "") << s.target;
}

TEST_F(WinHttpFetch, StatusesOtherThan200AreAnsweredWithoutTheirBody) {
  FetchResult result;
  // True means that the site answered, whatever the status; callers have to look at status before
  // using the result.
  ASSERT_TRUE(fetch(http("/status/404"), &result));
  EXPECT_EQ(result.status, 404);
  EXPECT_EQ(result.body, "");
  EXPECT_EQ(result.finalAddress, http("/status/404"));
}

TEST_F(WinHttpFetch, GzipIsDecodedAndBombsAreCutAtTheLimit) {
  if (!WinHttpFetcher(sitePolicy()).decodesGzip())
    GTEST_SKIP() << "this WinHTTP (Wine's) does not decode gzip";
  FetchResult result;
  ASSERT_TRUE(fetch(http("/gzip"), &result));
  EXPECT_NE(result.body.find("<title>zipped</title>"), std::string::npos);
  // Far more time than the other fetches get, so that the size limit ends this one and not the
  // clock.
  ASSERT_TRUE(fetch(http("/bomb"), &result, milliseconds(60000)));
  EXPECT_EQ(result.status, 200);
  // The limit counts decoded bytes, and reaching it is a success with a shortened body, not a
  // failure.
  EXPECT_EQ(result.body.size(), kBodyLimit);
}

TEST_F(WinHttpFetch, LongBodiesAreCutAtExactlyFourMebibytes) {
  FetchResult result;
  ASSERT_TRUE(fetch(http("/bigfeed"), &result));
  EXPECT_EQ(result.body.size(), kBodyLimit);
  // What is kept is the beginning of the body.
  EXPECT_TRUE(result.body.starts_with("<rss><channel>"));
}

TEST_F(WinHttpFetch, BadAddressesFailWithoutARequest) {
  FetchResult result;
  // No address at all, plain text, a scheme that is not fetched, an empty host and port 0: each
  // has to make fetch return false.
  for (const char* address :
       {"", "not an address", "ftp://localhost/feed", "https:///x", "http://localhost:0/x"}) {
    EXPECT_FALSE(fetch(address, &result)) << address;
  }
  EXPECT_TRUE(seenSinceSetUp().empty());
}

TEST_F(WinHttpFetch, OneTimeOutCoversTheWholeExchange) {
  FetchResult result;
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(fetch(http("/silent"), &result, milliseconds(700)));
  // The bound is much looser than the 700 ms limit, so a slow machine does not fail the test while
  // a limit that is ignored still does.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  // No time-out is passed here, so this measures the default one. The lower bound catches a
  // default that became too short, the upper one an exchange that runs on well past it.
  WinHttpFetcher production(sitePolicy());
  start = std::chrono::steady_clock::now();
  EXPECT_FALSE(production.fetch(http("/silent"), &result));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, milliseconds(7900));
  EXPECT_LT(waited, std::chrono::seconds(20));
}

TEST_F(WinHttpFetch, TheEndpointLoopOverWinHttp) {
  const std::vector<std::string> addresses = {http("/status/404"), http("/untitled"),
                                              http("/feed/found")};
  WinHttpFetcher fetcher(sitePolicy(), milliseconds(10000));
  // A 404 and a document that yields no items both send the loop on to the next address; the
  // answer comes from the third, and the log proves the order.
  const Answer answer = answerFeed(addresses, fetcher);
  EXPECT_EQ(answer.status, 200u);
  EXPECT_EQ(answer.body,
            "[{\"text\":\"found\",\"body\":\"from found\",\"stamp\":\"\",\"video\":\"\"}]\n");
  std::vector<std::string> targets;
  for (const Seen& s : seenSinceSetUp()) targets.push_back(s.target);
  EXPECT_EQ(targets, (std::vector<std::string>{"/status/404", "/untitled", "/feed/found"}));
}

// A loopback listener standing in for the host's own: it counts the bytes sent to it.
class OwnListener final {
 public:
  OwnListener() {
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);
    listener_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // Zeroed, so the port is 0 and bind picks a free one; getsockname writes the chosen port back
    // into the same structure.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
    ::listen(listener_, 8);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  // The socket is closed while Winsock is still up; the cleanup pairs with the constructor's
  // startup.
  ~OwnListener() {
    ::closesocket(listener_);
    ::WSACleanup();
  }
  unsigned short port() const { return port_; }
  // The bytes every connection made so far sent before closing (or within a second).
  std::size_t bytesReceived() {
    std::size_t total = 0;
    for (;;) {
      // select overwrites the set, so it is filled again in every round. Connections wait in the
      // listen queue until they are accepted here, which is why the listener needs no thread of
      // its own.
      fd_set ready;
      FD_ZERO(&ready);
      FD_SET(listener_, &ready);
      timeval wait{0, 200000};
      // Winsock ignores the first argument. A result of 0 means that no connection arrived for
      // 200000 microseconds, 0.2 s, and ends the count.
      if (::select(0, &ready, nullptr, nullptr, &wait) <= 0) return total;
      const SOCKET client = ::accept(listener_, nullptr, nullptr);
      if (client == INVALID_SOCKET) return total;
      DWORD timeout = 1000;
      ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout),
                   sizeof timeout);
      char chunk[4096];
      // recv gives 0 once the peer has closed and a negative value on the one-second time-out;
      // either ends this connection.
      for (int n; (n = ::recv(client, chunk, sizeof chunk, 0)) > 0;) total += n;
      ::closesocket(client);
    }
  }

 private:
  SOCKET listener_ = INVALID_SOCKET;
  unsigned short port_ = 0;
};

TEST_F(WinHttpFetch, ARedirectToTheOwnListenerFailsBeforeAnythingIsSent) {
  OwnListener own;
  const std::string ownAddress = "http://127.0.0.1:" + std::to_string(own.port()) + "/feed/x";
  // The same policy as the other tests, but with a real port named as the host's own.
  WinHttpFetcher fetcher(ConnectPolicy(http(""), own.port()), milliseconds(10000));
  FetchResult result;
  EXPECT_FALSE(fetcher.fetch(http("/to?u=" + ownAddress), &result));
  EXPECT_FALSE(fetcher.fetch(ownAddress, &result));
  // Counts bytes, not connections: one opened and dropped without data would still give 0.
  EXPECT_EQ(own.bytesReceived(), 0u);
  // The fetcher still serves allowed addresses, and the refusal cost one attempt only.
  ASSERT_TRUE(fetcher.fetch(http("/feed/after"), &result));
  EXPECT_EQ(result.status, 200);
  // The two are /to, which answered with the redirect, and /feed/after. A retry after the refusal
  // would have added another /to.
  EXPECT_EQ(seenSinceSetUp().size(), 2u);
}

TEST_F(WinHttpFetch, InsideAddressesAreRefusedToAnOutsideSource) {
  // The source's origin is an outside name, so the loopback address is refused although the site
  // is running and would answer.
  WinHttpFetcher fetcher(ConnectPolicy("https://news.example", 43871), milliseconds(10000));
  FetchResult result;
  EXPECT_FALSE(fetcher.fetch(http("/feed/inside"), &result));
  EXPECT_TRUE(seenSinceSetUp().empty());
}

// Exchanges over TLS, in the run where the site's authority is among Wine's roots.
class WinHttpsFetch : public WinHttpFetch {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp at once, and the test body is then not run.
    if (variable("VEZIZOV_ORIGIN_CA_TRUSTED") != "1")
      GTEST_SKIP() << "the site's authority is trusted only in the script's second run";
    WinHttpFetch::SetUp();
  }
};

TEST_F(WinHttpsFetch, AFeedIsFetchedFromATrustedAuthority) {
  FetchResult result;
  ASSERT_TRUE(fetch(https("/feed/secure"), &result));
  EXPECT_EQ(result.status, 200);
  EXPECT_NE(result.body.find("<title>secure</title>"), std::string::npos);
  EXPECT_EQ(result.finalAddress, https("/feed/secure"));
  const std::vector<Seen> seen = seenSinceSetUp();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].scheme, "https");
  EXPECT_EQ(seen[0].userAgent, kUserAgent);
}

TEST_F(WinHttpsFetch, RefererIsDroppedOnlyFromHttpsToHttp) {
  struct Case {
    std::string from, to, referer;
  };
  // The target goes into the query unescaped, which works because these addresses contain no "&"
  // or "#".
  const std::string toPlain = https("/to?u=" + http("/feed/plain"));
  const std::string toSecure = http("/to?u=" + https("/feed/secure"));
  for (const Case& c :
       {Case{toPlain, http("/feed/plain"), ""}, Case{toSecure, https("/feed/secure"), toSecure}}) {
    // SetUp ran only once for both cases, so the mark is moved to keep the first case's requests
    // out of the second's count.
    mark_ = readLog().size();
    FetchResult result;
    ASSERT_TRUE(fetch(c.from, &result)) << c.from;
    EXPECT_EQ(result.status, 200) << c.from;
    EXPECT_EQ(result.finalAddress, c.to) << c.from;
    const std::vector<Seen> seen = seenSinceSetUp();
    ASSERT_EQ(seen.size(), 2u) << c.from;
    // seen[0] is the redirecting request and seen[1] the one it led to. From https to http the
    // referer must be empty; from http to https it is the whole first address, query included.
    EXPECT_EQ(seen[1].referer, c.referer) << c.from;
  }
}

}  // namespace
}  // namespace vz::news
