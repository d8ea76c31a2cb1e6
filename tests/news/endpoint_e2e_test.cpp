// The news endpoint end to end: answerFeed with the libcurl fetcher against a
// scripted news site on loopback, over HTTP and over HTTPS with a test CA.
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "news/curl_fetcher.h"
#include "news/endpoint.h"
#include "origin.h"

namespace vz::news {
namespace {

using std::chrono::milliseconds;
using testing::Origin;
using testing::SeenRequest;

// Stands for the host's own listener port in these tests.
constexpr unsigned short kOwnPort = 43871;

class NewsEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { origin_ = new Origin(); }
  static void TearDownTestSuite() {
    delete origin_;
    origin_ = nullptr;
  }
  void SetUp() override { origin_->markLog(); }

  // Answers a call for a source whose own addresses are `addresses`.
  static Answer ask(const std::vector<std::string>& addresses,
                    milliseconds timeout = milliseconds(10000)) {
    CurlFetcher fetcher(ConnectPolicy(addresses.front(), kOwnPort), timeout, origin_->caFile());
    return answerFeed(addresses, fetcher);
  }

  static std::vector<std::string> targets() {
    std::vector<std::string> seen;
    for (const SeenRequest& r : origin_->requestsSinceMark()) seen.push_back(r.target);
    return seen;
  }

  static std::string titled(const std::string& title) {
    return "[{\"text\":\"" + title + "\",\"body\":\"from " + title +
           "\",\"stamp\":\"\",\"video\":\"\"}]\n";
  }

  static Origin* origin_;
};

Origin* NewsEndToEnd::origin_ = nullptr;

TEST_F(NewsEndToEnd, NotFoundThenFeedAndTheErrorPageIsNotScanned) {
  const Answer answer = ask({origin_->https("/status/404"), origin_->https("/feed/second")});
  EXPECT_EQ(answer.status, 200u);
  EXPECT_EQ(answer.body, titled("second"));
  EXPECT_EQ(targets(), (std::vector<std::string>{"/status/404", "/feed/second"}));
}

TEST_F(NewsEndToEnd, AnnouncedFeedsAreTriedThirdAndFourthInPageOrder) {
  const Answer answer =
      ask({origin_->https("/page?f=/untitled&f=/feed/fourth"), origin_->https("/status/500")});
  EXPECT_EQ(answer.body, titled("fourth"));
  EXPECT_EQ(targets(), (std::vector<std::string>{"/page?f=/untitled&f=/feed/fourth", "/status/500",
                                                 "/untitled", "/feed/fourth"}));
}

TEST_F(NewsEndToEnd, NoMoreThanFiveAttempts) {
  const Answer answer =
      ask({origin_->https("/page?f=/untitled&f=/untitled&f=/untitled&f=/untitled&f=/feed/sixth")});
  EXPECT_EQ(answer.status, 502u);
  EXPECT_EQ(answer.body, "{\"error\":\"feed unavailable\"}\n");
  EXPECT_EQ(targets().size(), 5u);
}

TEST_F(NewsEndToEnd, NineRedirectsAreFollowedTenFail) {
  EXPECT_EQ(ask({origin_->https("/hops/9")}).body, titled("after-hops"));
  const std::vector<SeenRequest> seen = origin_->requestsSinceMark();
  ASSERT_EQ(seen.size(), 10u);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].userAgent, kUserAgent);
    EXPECT_EQ(seen[i].acceptEncoding, "gzip");
    EXPECT_EQ(seen[i].referer, i == 0 ? "" : origin_->https(seen[i - 1].target)) << i;
  }

  origin_->markLog();
  EXPECT_EQ(ask({origin_->https("/hops/10"), origin_->https("/feed/next")}).body, titled("next"));
  const std::vector<std::string> seenTargets = targets();
  ASSERT_EQ(seenTargets.size(), 11u);
  EXPECT_EQ(seenTargets[9], "/hops/1");
  EXPECT_EQ(seenTargets[10], "/feed/next");
}

TEST_F(NewsEndToEnd, RefererIsDroppedOnlyFromHttpsToHttp) {
  const std::string plain = origin_->http("/feed/plain");
  EXPECT_EQ(ask({origin_->https("/to?u=" + plain)}).body, titled("plain"));
  std::vector<SeenRequest> seen = origin_->requestsSinceMark();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].scheme, "http");
  EXPECT_EQ(seen[1].referer, "");

  origin_->markLog();
  const std::string from = origin_->http("/to?u=" + origin_->https("/feed/secure"));
  EXPECT_EQ(ask({from}).body, titled("secure"));
  seen = origin_->requestsSinceMark();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].referer, from);
}

TEST_F(NewsEndToEnd, NoCookiesAreKept) {
  EXPECT_EQ(ask({origin_->https("/cookie")}).body, titled("cookie"));
  const std::vector<SeenRequest> seen = origin_->requestsSinceMark();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].cookie, "");
}

TEST_F(NewsEndToEnd, GzipBodiesAreDecoded) {
  EXPECT_EQ(ask({origin_->https("/gzip")}).body, titled("zipped"));
}

TEST_F(NewsEndToEnd, GzipBombIsCutAtTheBodyLimit) {
  CurlFetcher fetcher(ConnectPolicy(origin_->https("/"), kOwnPort), milliseconds(60000),
                      origin_->caFile());
  FetchResult result;
  ASSERT_TRUE(fetcher.fetch(origin_->https("/bomb"), &result));
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(result.body.size(), kBodyLimit);
  EXPECT_EQ(ask({origin_->https("/bomb"), origin_->https("/feed/after-bomb")}).body,
            titled("after-bomb"));
}

TEST_F(NewsEndToEnd, HostileBodiesGiveNoItemsAndTheNextAddressIsTried) {
  for (const char* kind : {"nested", "angles", "attribute", "utf8", "entities"}) {
    const Answer answer =
        ask({origin_->https(std::string("/hostile/") + kind), origin_->https("/feed/calm")});
    EXPECT_EQ(answer.body, titled("calm")) << kind;
  }
}

TEST_F(NewsEndToEnd, LongBodiesAreCutAtExactlyFourMebibytes) {
  const std::string kept = "/big?total=5000000&end=" + std::to_string(kBodyLimit);
  EXPECT_EQ(ask({origin_->https(kept)}).body, titled("edge"));
  origin_->markLog();
  const std::string cut = "/big?total=5000000&end=" + std::to_string(kBodyLimit + 1);
  EXPECT_EQ(ask({origin_->https(cut)}).status, 502u);
  EXPECT_EQ(targets(), std::vector<std::string>{cut});
  // A feed longer than the limit no longer decodes and is scanned as a page.
  EXPECT_EQ(ask({origin_->https("/bigfeed")}).body, titled("after-cut"));
}

TEST_F(NewsEndToEnd, DiscoveredFeedsOnOtherHostsOrOverHttpAreSkippedAndRepeatsKept) {
  const std::string otherHost = origin_->https("/feed/other", "127.0.0.1");
  const std::string overHttp =
      "http://localhost:" + std::to_string(origin_->httpPort()) + "/feed/plain";
  const Answer answer =
      ask({origin_->https("/page?f=" + otherHost + "&f=" + overHttp + "&f=/untitled&f=/untitled")});
  EXPECT_EQ(answer.status, 502u);
  const std::vector<std::string> seen = targets();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1], "/untitled");
  EXPECT_EQ(seen[2], "/untitled");
}

TEST_F(NewsEndToEnd, DiscoveryFollowsTheFinalAddressAfterRedirects) {
  const std::string www = origin_->https("/page?f=/feed/www", "www.localhost");
  EXPECT_EQ(ask({origin_->https("/to?u=" + www)}).body, titled("www"));
  const std::vector<SeenRequest> seen = origin_->requestsSinceMark();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].host,
            "www.localhost:" + origin_->https("").substr(origin_->https("").rfind(':') + 1));
}

TEST_F(NewsEndToEnd, SilentServersEndTheirAttemptsAtTheTimeOut) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::string> silent(6, origin_->https("/silent"));
  EXPECT_EQ(ask(silent, milliseconds(700)).status, 502u);
  EXPECT_EQ(targets().size(), 5u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST_F(NewsEndToEnd, ProductionFetcherWaitsEightSecondsAndTrustsOnlyTheSystemStore) {
  CurlFetcher production(ConnectPolicy(origin_->https("/"), kOwnPort));
  FetchResult result;
  EXPECT_FALSE(production.fetch(origin_->https("/feed/x"), &result));  // the test CA is not trusted

  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(production.fetch(origin_->http("/silent"), &result));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(7900));
  EXPECT_LT(waited, std::chrono::seconds(20));
}

// The letters of `text` that may stand in a query value as they are; the rest %-escaped.
std::string queryValue(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '/' || c == ':' || c == '.' || c == '-') {
      out += static_cast<char>(c);
    } else {
      out += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return out;
}

// Redirects from a site that stands for a public one (its own endpoint is reachable, as a news
// site on the internet is) into the machine, in each form an address can take: refused when the
// connection is made, and counted as a failed attempt. With a source on the machine itself the
// same redirects are followed, so the refusal is the policy's and not a dead address.
TEST_F(NewsEndToEnd, RedirectsIntoTheMachineAreRefusedAtConnectTime) {
  const std::string port = std::to_string(origin_->httpPort());
  const std::vector<boost::asio::ip::tcp::endpoint> publicSite = {
      {boost::asio::ip::make_address("127.0.0.1"),
       static_cast<unsigned short>(origin_->httpsPort())},
      {boost::asio::ip::make_address("::1"), static_cast<unsigned short>(origin_->httpsPort())}};
  for (const std::string host :
       {"127.0.0.1", "0x7f000001", "2130706433", "[::ffff:127.0.0.1]", "localhost", "127.1"}) {
    const std::string inside = "http://" + host + ":" + port + "/feed/inside";
    const std::string first = origin_->https("/to?u=" + queryValue(inside));
    const std::vector<std::string> addresses = {first, origin_->https("/feed/after")};

    origin_->markLog();
    CurlFetcher outside(ConnectPolicy("https://news.example", kOwnPort, publicSite),
                        milliseconds(10000), origin_->caFile());
    EXPECT_EQ(answerFeed(addresses, outside).body, titled("after")) << inside;
    EXPECT_EQ(targets(), (std::vector<std::string>{"/to?u=" + queryValue(inside), "/feed/after"}))
        << inside;

    CurlFetcher onTheMachine(ConnectPolicy(origin_->https("/"), kOwnPort), milliseconds(10000),
                             origin_->caFile());
    EXPECT_EQ(answerFeed(addresses, onTheMachine).body, titled("inside")) << inside;
  }
}

// A site that redirects to the host's own listener would make the host call itself; the host's
// port is refused even for a source on the machine, so the site sees exactly one request.
TEST_F(NewsEndToEnd, ARedirectToTheHostItselfIsRefused) {
  const auto ownPort = static_cast<unsigned short>(origin_->httpPort());
  const std::string self = "http://127.0.0.1:" + std::to_string(ownPort) + "/feed/self";
  const std::string first = origin_->https("/to?u=" + queryValue(self));
  CurlFetcher fetcher(ConnectPolicy(first, ownPort), milliseconds(10000), origin_->caFile());
  EXPECT_EQ(answerFeed(std::vector<std::string>{first}, fetcher).status, 502u);
  EXPECT_EQ(targets(), std::vector<std::string>{"/to?u=" + queryValue(self)});
}

TEST_F(NewsEndToEnd, ProxyComesFromTheEnvironment) {
  ::setenv("http_proxy", origin_->http("").c_str(), 1);
  // The proxy is on loopback and the source is not: the proxy alone is let through.
  CurlFetcher fetcher(
      ConnectPolicy("http://news.invalid", kOwnPort, proxyEndpointsFromEnvironment()),
      milliseconds(10000), origin_->caFile());
  FetchResult result;
  const bool ok = fetcher.fetch("http://news.invalid/feed/proxied", &result);
  ::unsetenv("http_proxy");
  ASSERT_TRUE(ok);
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(result.finalAddress, "http://news.invalid/feed/proxied");
  const std::vector<SeenRequest> seen = origin_->requestsSinceMark();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].scheme, "proxy");
}

// Through a proxy every connection goes to the proxy, which the policy lets through, so each
// address is checked before it is requested. A site reached through a logging proxy redirects
// into the machine in several forms, and to the host's own news endpoint: the proxy is never asked
// for any of them, and the next address is tried.
TEST_F(NewsEndToEnd, ThroughAProxyRedirectsIntoTheMachineNeverReachTheProxy) {
  ::setenv("http_proxy", origin_->http("").c_str(), 1);
  const std::vector<boost::asio::ip::tcp::endpoint> proxies = proxyEndpointsFromEnvironment();
  // Another listener on the machine than the proxy; the proxy would serve the request anyway.
  const std::string port = std::to_string(origin_->httpsPort());
  const std::string own = std::to_string(kOwnPort);
  for (const std::string& inside :
       {"http://127.0.0.1:" + port + "/feed/inside", "http://[::1]:" + port + "/feed/inside",
        "http://localhost:" + port + "/feed/inside", "http://2130706433:" + port + "/feed/inside",
        "http://[::ffff:127.0.0.1]:" + port + "/feed/inside",
        "http://[64:ff9b::7f00:1]:" + port + "/feed/inside",
        std::string("http://100.64.0.1/feed/inside"),
        "http://127.0.0.1:" + own + "/api/news?id=kore", "http://localhost:" + own + "/api/news"}) {
    const std::string first = "http://news.invalid/to?u=" + queryValue(inside);
    origin_->markLog();
    CurlFetcher fetcher(ConnectPolicy("http://news.invalid", kOwnPort, proxies),
                        milliseconds(10000), origin_->caFile());
    const Answer answer =
        answerFeed(std::vector<std::string>{first, "http://news.invalid/feed/after"}, fetcher);
    EXPECT_EQ(answer.body, titled("after")) << inside;
    const std::vector<SeenRequest> seen = origin_->requestsSinceMark();
    ASSERT_EQ(seen.size(), 2u) << inside;
    for (const SeenRequest& request : seen) {
      EXPECT_EQ(request.scheme, "proxy") << inside;
      EXPECT_EQ(request.host, "news.invalid") << inside;
    }
  }
  ::unsetenv("http_proxy");
}

}  // namespace
}  // namespace vz::news
