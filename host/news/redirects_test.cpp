// The shared redirect loop over a scripted sender; the fetchers' real requests are covered by the
// end-to-end tests in tests/news and, for WinHTTP, tests/windows.
#include "news/redirects.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vz::news {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Stands in for the HTTP stack: looks each address up as an exact string and records the hops it
// was given, so tests can check both the outcome and the requests made.
class ScriptedSender final : public RequestSender {
 public:
  std::map<std::string, HopAnswer> answers;  // unknown addresses fail like a refused connection
  std::vector<Hop> sent;

  bool send(const Hop& hop, HopAnswer* answer) override {
    // Recorded before the lookup, so a request that fails is counted too.
    sent.push_back(hop);
    const auto it = answers.find(hop.address);
    if (it == answers.end()) return false;
    *answer = it->second;
    return true;
  }
};

// Each status is served with a Location, so the status alone decides whether the second address is
// requested.
TEST(Redirects, OnlyTheFiveRedirectStatusesWithALocationAreFollowed) {
  for (long status : {200L, 204L, 300L, 301L, 302L, 303L, 304L, 305L, 306L, 307L, 308L, 404L}) {
    ScriptedSender sender;
    sender.answers["https://a.example/"] = {status, "/next", ""};
    sender.answers["https://a.example/next"] = {200, "", "feed"};
    FetchResult result;
    ASSERT_TRUE(fetchFollowingRedirects(sender, milliseconds(5000), "https://a.example/", &result));
    if (isRedirect(status)) {
      EXPECT_EQ(result.status, 200) << status;
      EXPECT_EQ(result.body, "feed") << status;
      EXPECT_EQ(result.finalAddress, "https://a.example/next") << status;
    } else {
      EXPECT_EQ(result.status, status);
      EXPECT_EQ(result.finalAddress, "https://a.example/") << status;
      // One request shows that the Location of a non-redirect status was ignored.
      EXPECT_EQ(sender.sent.size(), 1u) << status;
    }
  }

  // The opposite case: a redirect status with an empty Location ends the exchange successfully
  // with that status.
  ScriptedSender sender;
  sender.answers["https://a.example/"] = {302, "", ""};
  FetchResult result;
  ASSERT_TRUE(fetchFollowingRedirects(sender, milliseconds(5000), "https://a.example/", &result));
  EXPECT_EQ(result.status, 302) << "a redirect without Location is the answer itself";
}

// Pins the request limit from both sides: ten requests succeed when the tenth gives the page, and
// fail when the tenth is one more redirect.
TEST(Redirects, NineAreFollowedTheTenthFails) {
  ScriptedSender sender;
  // Address n redirects to the relative reference n - 1, down to /0. Starting at /9 therefore
  // takes nine redirects and ten requests, while /10 would need eleven.
  for (int i = 1; i <= 10; ++i) {
    sender.answers["http://a.example/" + std::to_string(i)] = {301, std::to_string(i - 1), ""};
  }
  sender.answers["http://a.example/0"] = {200, "", "end"};
  FetchResult result;
  ASSERT_TRUE(fetchFollowingRedirects(sender, milliseconds(5000), "http://a.example/9", &result));
  EXPECT_EQ(result.body, "end");
  EXPECT_EQ(sender.sent.size(), 10u);

  // The record grows across calls, so it is emptied before the second exchange is counted. That
  // one requests /10 down to /1 and stops before /0.
  sender.sent.clear();
  EXPECT_FALSE(fetchFollowingRedirects(sender, milliseconds(5000), "http://a.example/10", &result));
  EXPECT_EQ(sender.sent.size(), 10u);
}

// Covers absolute paths, relative paths, "..", a reference with only a host, a full address, and
// raw bytes that need encoding, all against the same page in /dir/.
TEST(Redirects, LocationsResolveAgainstTheCurrentAddress) {
  struct Case {
    std::string location, next;
  };
  const Case cases[] = {
      {"/b?q=1", "https://a.example/b?q=1"},
      {"c", "https://a.example/dir/c"},
      {"../up", "https://a.example/up"},
      {"//other.example/x", "https://other.example/x"},
      {"http://plain.example/", "http://plain.example/"},
      {"/with space/\xd7\x90", "https://a.example/with%20space/%D7%90"},
  };
  // The sender knows only the start page and the expected target. A Location resolved to anything
  // else hits an unknown address, so the fetch itself fails.
  for (const Case& c : cases) {
    ScriptedSender sender;
    sender.answers["https://a.example/dir/page"] = {307, c.location, ""};
    sender.answers[c.next] = {200, "", "x"};
    FetchResult result;
    ASSERT_TRUE(
        fetchFollowingRedirects(sender, milliseconds(5000), "https://a.example/dir/page", &result))
        << c.location;
    EXPECT_EQ(result.finalAddress, c.next) << c.location;
  }

  // The unclosed bracket keeps the Location from parsing, so the exchange fails after the one
  // request that delivered it.
  ScriptedSender sender;
  sender.answers["https://a.example/"] = {302, "http://[bad/", ""};
  FetchResult result;
  EXPECT_FALSE(fetchFollowingRedirects(sender, milliseconds(5000), "https://a.example/", &result));
  EXPECT_EQ(sender.sent.size(), 1u);
}

// The first row loses "u:p@" and "#frag" but keeps "?q". The last one has its scheme in capitals,
// which must still count as https when the next address is http.
TEST(Redirects, RefererIsThePreviousAddressCleanedAndNoneFromHttpsToHttp) {
  struct Case {
    std::string from, to, referer;
  };
  const Case cases[] = {
      {"https://u:p@a.example/x?q#frag", "https://b.example/", "https://a.example/x?q"},
      {"http://a.example/x", "https://b.example/", "http://a.example/x"},
      {"http://a.example/x", "http://b.example/", "http://a.example/x"},
      {"https://a.example/x", "http://b.example/", ""},
      {"HTTPS://a.example/x", "http://b.example/", ""},
  };
  for (const Case& c : cases) {
    ScriptedSender sender;
    sender.answers[c.from] = {301, c.to, ""};
    sender.answers[c.to] = {200, "", ""};
    FetchResult result;
    ASSERT_TRUE(fetchFollowingRedirects(sender, milliseconds(5000), c.from, &result)) << c.from;
    // Stops the test before the indexing below if the redirect was not followed.
    ASSERT_EQ(sender.sent.size(), 2u);
    // The first request has no previous address, so it carries no Referer.
    EXPECT_EQ(sender.sent[0].referer, "") << c.from;
    EXPECT_EQ(sender.sent[1].referer, c.referer) << c.from << " -> " << c.to;
  }
}

// The deadline is computed inside the call, so it must lie between the clock readings taken before
// and after it, each plus 700 ms. All three hops must carry the same one; a deadline restarted for
// each request would differ.
TEST(Redirects, OneDeadlineCoversEveryRequest) {
  ScriptedSender sender;
  sender.answers["http://a.example/1"] = {302, "/2", ""};
  sender.answers["http://a.example/2"] = {302, "/3", ""};
  sender.answers["http://a.example/3"] = {200, "", ""};
  const Clock::time_point before = Clock::now();
  FetchResult result;
  ASSERT_TRUE(fetchFollowingRedirects(sender, milliseconds(700), "http://a.example/1", &result));
  const Clock::time_point after = Clock::now();
  ASSERT_EQ(sender.sent.size(), 3u);
  for (const Hop& hop : sender.sent) {
    EXPECT_EQ(hop.deadline, sender.sent[0].deadline);
    EXPECT_GE(hop.deadline, before + milliseconds(700));
    EXPECT_LE(hop.deadline, after + milliseconds(700));
  }

  // With a timeout of zero the deadline equals the starting time. The steady clock never runs
  // backwards and the loop tests with >=, so it gives up before the first send.
  sender.sent.clear();
  EXPECT_FALSE(fetchFollowingRedirects(sender, milliseconds(0), "http://a.example/1", &result));
  EXPECT_TRUE(sender.sent.empty()) << "nothing is sent once the time is up";
}

}  // namespace
}  // namespace vz::news
