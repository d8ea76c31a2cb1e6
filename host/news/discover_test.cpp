/*
 * Tests feed discovery on small pages held in strings. The table goes through discover(), which
 * uses the default https-only rule, and covers resolving, the host and scheme rules,
 * percent-encoding and page order. A second test allows plain http and reads one page as if it
 * came over either scheme. The last one shows that an Atom feed's link to itself is found like any
 * other.
 */
#include "news/discover.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vz::news {
namespace {

// The list starts with one address, and that first entry is removed afterwards. Had the feeds been
// put in front of it, it would stay in the result and break the comparison, so this also checks
// that discoverFeeds appends.
std::vector<std::string> discover(const std::string& body, const std::string& finalAddress) {
  std::vector<std::string> list = {"https://own.example/first"};
  discoverFeeds(body, finalAddress, list);
  list.erase(list.begin());
  return list;
}

TEST(DiscoverFeeds, Table) {
  // A relative href replaces the last path segment: "b" on /dir/page gives /dir/b. A path with
  // /a/../feed shrinks to /feed. Each non-ASCII byte becomes one escape, so the two Hebrew
  // letters, two bytes each in UTF-8, give four. An empty `appended` means that no link of the
  // page is accepted.
  const struct {
    const char* what;
    std::string body;
    std::string finalAddress;
    std::vector<std::string> appended;
  } cases[] = {
      {"relative feed on the www host after a redirect",
       "<head><link rel='alternate' type='application/rss+xml' href='/feed/'></head>",
       "https://www.site.example/",
       {"https://www.site.example/feed/"}},
      {"feed on another host, or the bare domain from www",
       "<link type='application/rss+xml' href='https://feeds.example/x'>"
       "<link type='application/rss+xml' href='https://site.example/feed'>",
       "https://www.site.example/",
       {}},
      {"feed over plain http",
       "<link type='application/rss+xml' href='http://www.site.example/feed'>",
       "https://www.site.example/",
       {}},
      {"the same feed twice, in page order",
       "<link type='application/atom+xml' href='b'><link type='application/rss+xml' href='a'>"
       "<link type='application/atom+xml' href='b'>",
       "https://s.example/dir/page",
       {"https://s.example/dir/b", "https://s.example/dir/a", "https://s.example/dir/b"}},
      {"no href, a stylesheet, an RSS channel link, a prefixed link",
       "<link type='application/atom+xml'><link rel='stylesheet' "
       "href='/s.css'><link>https://s.example/</link>"
       "<atom:link type='application/rss+xml' href='/p'/>",
       "https://s.example/",
       {}},
      {"capitals throughout",
       "<LINK REL=\"ALTERNATE\" TYPE=\"APPLICATION/RSS+XML\" HREF=\"HTTPS://s.example/F\">",
       "https://s.example/",
       {"https://s.example/F"}},
      {"host letter case counts",
       "<link type='application/rss+xml' href='https://S.example/f'>",
       "https://s.example/",
       {}},
      {"ports are ignored",
       "<link type='application/rss+xml' href='https://s.example:8443/f'>",
       "https://s.example/",
       {"https://s.example:8443/f"}},
      {"references decoded, dot segments removed, scheme-relative",
       "<link type='application/rss+xml' href='/a/../feed?x=1&amp;y=2'>"
       "<link type='application/rss+xml' href='//s.example/g'>",
       "https://s.example/p/q",
       {"https://s.example/feed?x=1&y=2", "https://s.example/g"}},
      {"non-ASCII path is percent-encoded, an unparsable value skipped",
       "<link type='application/rss+xml' href='/\xD7\x97\xD7\x93/feed/'>"
       "<link type='application/rss+xml' href='/bad%zz'>",
       "https://s.example/",
       {"https://s.example/%D7%97%D7%93/feed/"}},
      {"type anywhere in the tag",
       "<link title='rss+xml' href='/x'>",
       "https://s.example/",
       {"https://s.example/x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(discover(c.body, c.finalAddress), c.appended) << c.what;
}

TEST(DiscoverFeeds, PlainHttpFeedsOnlyOnPlainHttpPagesWhenAllowed) {
  // Three forms of link: relative, which takes the page's scheme, absolute http and absolute
  // https.
  const std::string page =
      "<link type='application/rss+xml' href='/plain'>"
      "<link type='application/rss+xml' href='http://s.example/abs'>"
      "<link type='application/rss+xml' href='https://s.example/tls'>";
  const auto withHttp = [&](const std::string& finalAddress) {
    std::vector<std::string> list;
    discoverFeeds(page, finalAddress, list, FeedSchemes::httpOnHttpPages);
    return list;
  };
  // On a plain page the relative link resolves to http, and all three are accepted.
  EXPECT_EQ(withHttp("http://s.example/"),
            (std::vector<std::string>{"http://s.example/plain", "http://s.example/abs",
                                      "https://s.example/tls"}));
  // The https page turns the relative link into https and drops the http one, even though the
  // caller allowed http.
  EXPECT_EQ(withHttp("https://s.example/"),
            (std::vector<std::string>{"https://s.example/plain", "https://s.example/tls"}));
  // Under the default rule a plain page keeps only its https link; the relative one is refused
  // because it resolves to http.
  EXPECT_EQ(discover(page, "http://s.example/"), std::vector<std::string>{"https://s.example/tls"});
}

// Matters for a feed whose entries have no title: it gives no items, so answerFeed scans it like a
// page and its own address joins the list again.
TEST(DiscoverFeeds, AtomSelfLinkIsFound) {
  const std::string atom =
      "<feed xmlns='http://www.w3.org/2005/Atom'><link rel='self' type='application/atom+xml' "
      "href='https://s.example/atom.xml'/><entry><summary>no title</summary></entry></feed>";
  EXPECT_EQ(discover(atom, "https://s.example/atom.xml"),
            std::vector<std::string>{"https://s.example/atom.xml"});
}

}  // namespace
}  // namespace vz::news
