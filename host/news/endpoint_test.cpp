// The endpoint's loop over a scripted fetcher; real HTTP is covered by the
// end-to-end tests in tests/news.
#include "news/endpoint.h"
#include "news/sources.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vz::news {
namespace {

// Gives one item, which is enough to end answerFeed's loop with 200.
const std::string kFeed =
    "<rss><channel><item><title>one</title><description>d</description></item></channel></rss>";

// The page itself holds no items, so fetching it sends answerFeed on to discovery. Each href is
// written between single quotes and must not contain one.
std::string pageAnnouncing(const std::vector<std::string>& hrefs) {
  std::string page = "<html><head>";
  for (const std::string& href : hrefs)
    page += "<link rel='alternate' type='application/rss+xml' href='" + href + "'>";
  return page + "</head></html>";
}

// Answers from `replies` and notes each address in `requested` before looking it up, so failed
// fetches are recorded too and the tests can compare the exact order of requests.
class ScriptedFetcher final : public Fetcher {
 public:
  // The defaults describe a successful, empty 200 answer, so a test names only what differs;
  // {false} stands for a fetch that fails.
  struct Reply {
    bool ok = true;
    long status = 200;
    std::string body = "";
    std::string finalAddress = "";  // empty: the address itself
  };
  std::map<std::string, Reply> replies;  // unknown addresses fail like a refused connection
  std::vector<std::string> requested;

  bool fetch(const std::string& address, FetchResult* result) override {
    requested.push_back(address);
    const auto it = replies.find(address);
    if (it == replies.end() || !it->second.ok) return false;
    result->status = it->second.status;
    result->body = it->second.body;
    result->finalAddress = it->second.finalAddress.empty() ? address : it->second.finalAddress;
    return true;
  }
};

const SourceTable kSources =
    makeSourceTable({"https://k.example", "https://g.example", "https://h.example",
                     "https://e.example", "https://c.example"});

// The result of findSource is dereferenced unchecked, so `id` must name a source in kSources.
const std::vector<std::string>& addressesOf(std::string_view id) {
  return *findSource(kSources, id);
}

TEST(Endpoint, NoAddressFetchesNothing) {
  ScriptedFetcher fetcher;
  const Answer answer = answerFeed({}, fetcher);
  EXPECT_EQ(answer.status, 502u);
  EXPECT_EQ(answer.body, "{\"error\":\"feed unavailable\"}\n");
  EXPECT_TRUE(fetcher.requested.empty());
}

// The 404 page announces /hidden, yet the list of requests shows it is not asked for: answerFeed
// passes over any status but 200 before it decodes or scans the body.
TEST(Endpoint, NotFoundThenFeedAndTheErrorBodyIsNotScanned) {
  ScriptedFetcher fetcher;
  fetcher.replies["https://k.example/rss"] = {true, 404, pageAnnouncing({"/hidden"})};
  fetcher.replies["https://k.example/flashNews"] = {true, 200, kFeed};
  const Answer answer = answerFeed(addressesOf("kore"), fetcher);
  EXPECT_EQ(answer.status, 200u);
  EXPECT_EQ(answer.body, "[{\"text\":\"one\",\"body\":\"d\",\"stamp\":\"\",\"video\":\"\"}]\n");
  EXPECT_EQ(fetcher.requested,
            (std::vector<std::string>{"https://k.example/rss", "https://k.example/flashNews"}));
}

// The feeds announced by the first page go to the end of the list, behind the source's second
// address. /a has no scripted reply and fails, and /b then gives items on the fourth attempt,
// within the limit of five.
TEST(Endpoint, AnnouncedFeedsComeAfterTheSourcesOwnAddresses) {
  ScriptedFetcher fetcher;
  fetcher.replies["https://e.example/feed"] = {true, 200, pageAnnouncing({"/a", "/b"})};
  fetcher.replies["https://e.example/allnews"] = {true, 200, "<html>nothing</html>"};
  fetcher.replies["https://e.example/b"] = {true, 200, kFeed};
  const Answer answer = answerFeed(addressesOf("emess"), fetcher);
  EXPECT_EQ(answer.status, 200u);
  EXPECT_EQ(fetcher.requested,
            (std::vector<std::string>{"https://e.example/feed", "https://e.example/allnews",
                                      "https://e.example/a", "https://e.example/b"}));
}

// Each pass of the loop counts, whether the fetch fails or the body has no items. The home page,
// the refused /1 and the untitled /2, /3 and /4 make five, so /5 and /6 are not requested.
TEST(Endpoint, AtMostFiveAttemptsWhateverBecomesOfThem) {
  ScriptedFetcher fetcher;
  // The home page announces six feeds; the first is refused, the rest give
  // only untitled entries, which count as pages.
  fetcher.replies["https://c.example/"] = {true, 200,
                                           pageAnnouncing({"/1", "/2", "/3", "/4", "/5", "/6"})};
  for (const char* path : {"/2", "/3", "/4", "/5", "/6"}) {
    fetcher.replies[std::string("https://c.example") + path] = {
        true, 200,
        "<rss><channel><item><title> </title></item>"
        "</channel></rss>"};
  }
  // The sixth feed would give an item, so a loop that ran past its limit would answer 200 here
  // instead of 502.
  fetcher.replies["https://c.example/6"].body = kFeed;
  const Answer answer = answerFeed(addressesOf("cat"), fetcher);
  EXPECT_EQ(answer.status, 502u);
  EXPECT_EQ(
      fetcher.requested,
      (std::vector<std::string>{"https://c.example/", "https://c.example/1", "https://c.example/2",
                                "https://c.example/3", "https://c.example/4"}));
}

TEST(Endpoint, DiscoveryResolvesAgainstTheFinalAddress) {
  ScriptedFetcher fetcher;
  fetcher.replies["https://g.example/feed/"] = {false};
  fetcher.replies["https://g.example/"] = {
      true, 200, pageAnnouncing({"/rss.xml", "https://g.example/other"}), "https://www.g.example/"};
  fetcher.replies["https://www.g.example/rss.xml"] = {true, 200, kFeed};
  EXPECT_EQ(answerFeed(addressesOf("gizra"), fetcher).status, 200u);
  EXPECT_EQ(fetcher.requested.back(), "https://www.g.example/rss.xml");
  // The failed feed, the home page and the discovered feed; a fourth request would mean the link
  // to the bare host had been accepted.
  EXPECT_EQ(fetcher.requested.size(), 3u);
}

}  // namespace
}  // namespace vz::news
