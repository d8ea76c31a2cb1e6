/*
 * Passes whole documents to feedTitle and compares the string it returns. The table covers which
 * title element is chosen and how its markup is cleaned, under a limit of 200 bytes that no row
 * reaches; the second test covers the cut itself.
 */
#include "sources/feed_title.h"

#include <gtest/gtest.h>

#include <string>

namespace vz::sources {
namespace {

TEST(FeedTitle, Table) {
  const struct {
    const char* what;
    std::string body;
    std::string title;
  } cases[] = {
      {"RSS channel title, not an item's",
       "<rss><channel><item><title>item</title></item><title>ערוץ &amp; &lt;b>בית&lt;/b></title>"
       "</channel></rss>",
       "ערוץ & בית"},
      {"Atom feed title, not an entry's",
       "<feed xmlns='http://www.w3.org/2005/Atom'><entry><title>e</title></entry>"
       "<title type='html'> Site &lt;b&gt;x&lt;/b&gt; </title></feed>",
       "Site x"},
      {"the first title counts",
       "<rss><channel><title>one</title><title>two</title></channel></rss>", "one"},
      {"an image's title is not the channel's",
       "<rss><channel><image><title>logo</title></image></channel></rss>", ""},
      {"text in child elements is not the title's", "<feed><title>a<b>b</b>c</title></feed>", "ac"},
      {"not a document", "<html><title>page", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(feedTitle(c.body, 200), c.title) << c.what;
}

TEST(FeedTitle, CutOnACharacterBoundary) {
  const std::string body = "<rss><channel><title>אבג</title></channel></rss>";  // 2 bytes each
  // Byte 5 is the second half of the third letter, so the cut moves back to 4. A limit of 1 falls
  // inside the first letter and moves back to 0.
  EXPECT_EQ(feedTitle(body, 5), "אב");
  EXPECT_EQ(feedTitle(body, 4), "אב");
  EXPECT_EQ(feedTitle(body, 1), "");
}

}  // namespace
}  // namespace vz::sources
