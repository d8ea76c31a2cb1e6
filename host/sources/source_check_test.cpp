/*
 * Runs checkSource without a network. Each test scripts a site as a map from address to status and
 * body, makes the call, then looks at the verdict, the feed found or the list of addresses asked
 * for.
 */
#include "sources/source_check.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vz::sources {
namespace {

// Both items have titles, so the feed yields two. An empty `title` leaves the channel title
// element empty, which sends checkSource to its host-name fallback.
std::string rss(const std::string& title) {
  return "<rss><channel><title>" + title +
         "</title><item><title>one</title></item>"
         "<item><title>two</title></item></channel></rss>";
}

std::string page(const std::vector<std::string>& feeds) {
  std::string body = "<html><head>";
  for (const std::string& f : feeds) {
    body += "<link rel='alternate' type='application/rss+xml' href='" + f + "'>";
  }
  return body + "</head></html>";
}

// A scripted site: address -> status and body; an address it does not know fails to fetch.
class ScriptedFetcher final : public news::Fetcher {
 public:
  std::map<std::string, std::pair<long, std::string>> answers;
  std::vector<std::string> asked;

  bool fetch(const std::string& address, news::FetchResult* result) override {
    // Recorded before the lookup, so an address that fails to fetch counts as an attempt too.
    asked.push_back(address);
    const auto at = answers.find(address);
    if (at == answers.end()) return false;
    result->status = at->second.first;
    result->body = at->second.second;
    // No redirects are played: the address asked for is also the base against which checkSource
    // has relative links resolved.
    result->finalAddress = address;
    return true;
  }
};

TEST(SourceCheck, AFeedAddressGivesItsTitleAndItems) {
  ScriptedFetcher site;
  site.answers["https://s.example/feed"] = {200, rss("החדשות")};
  FoundFeed found;
  ASSERT_EQ(checkSource("https://s.example/feed", site, &found), CheckProblem::none);
  EXPECT_EQ(found.title, "החדשות");
  EXPECT_EQ(found.address, "https://s.example/feed");
  ASSERT_EQ(found.items.size(), 2u);
  EXPECT_EQ(found.items[0].title, "one");
}

TEST(SourceCheck, ASiteAddressGivesTheFeedItAnnounces) {
  ScriptedFetcher site;
  // "/missing" has no scripted answer, so its fetch fails and the loop goes on to "/rss". The
  // plain http feed is accepted because the page announcing it is plain http as well.
  site.answers["http://192.168.1.5/"] = {200, page({"/missing", "/rss"})};
  site.answers["http://192.168.1.5/rss"] = {200, rss("")};
  FoundFeed found;
  ASSERT_EQ(checkSource("http://192.168.1.5/", site, &found), CheckProblem::none);
  EXPECT_EQ(found.address, "http://192.168.1.5/rss");
  EXPECT_EQ(found.title, "192.168.1.5") << "no title of its own: the host name";
  EXPECT_EQ(site.asked,
            (std::vector<std::string>{"http://192.168.1.5/", "http://192.168.1.5/missing",
                                      "http://192.168.1.5/rss"}));
}

TEST(SourceCheck, WhyNothingWasFound) {
  // Exactly kBodyLimit blanks, the smallest body that checkSource treats as cut.
  const std::string cutPage(news::kBodyLimit, ' ');
  // The 404 row carries a good feed on purpose: any status but 200 is passed over before the body
  // is decoded, so the result is unreachable.
  const struct {
    const char* what;
    long status;
    std::string body;
    CheckProblem problem;
  } cases[] = {
      {"a page with no feed", 200, page({}), CheckProblem::noFeed},
      {"a feed without titled items", 200, "<rss><channel><item/></channel></rss>",
       CheckProblem::noFeed},
      {"a body cut at the limit", 200, cutPage, CheckProblem::tooLarge},
      {"not found", 404, rss("x"), CheckProblem::unreachable},
  };
  for (const auto& c : cases) {
    ScriptedFetcher site;
    site.answers["https://s.example/"] = {c.status, c.body};
    FoundFeed found;
    EXPECT_EQ(checkSource("https://s.example/", site, &found), c.problem) << c.what;
  }
  ScriptedFetcher nothing;
  FoundFeed found;
  EXPECT_EQ(checkSource("https://s.example/", nothing, &found), CheckProblem::unreachable);
}

TEST(SourceCheck, AtMostFiveAddresses) {
  ScriptedFetcher site;
  // The page and its six feeds make seven addresses, but only the page and four feeds are tried.
  // The feeds all fail, yet the page answered, hence noFeed.
  site.answers["https://s.example/"] = {200, page({"/1", "/2", "/3", "/4", "/5", "/6"})};
  FoundFeed found;
  EXPECT_EQ(checkSource("https://s.example/", site, &found), CheckProblem::noFeed);
  EXPECT_EQ(site.asked.size(), 5u);
}

}  // namespace
}  // namespace vz::sources
