/*
 * Tests decodeFeed on whole documents, from raw text to finished items. One table checks title,
 * description, date and video of documents that give a single item, and a second lists bodies that
 * must give none. The last test fixes the order across channels and entries and the cut at
 * kMaxItems. Nothing is fetched; the documents are strings, many of them wrapped by rss().
 */
#include "news/decode_feed.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vz::news {
namespace {

// Gives the channel a title of its own, "c", so a decoder that took the channel's title for an
// item's would fail the cases built with this.
std::string rss(const std::string& items) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss "
         "version=\"2.0\"><channel><title>c</title>" +
         items + "</channel></rss>";
}

// A document that must give exactly one item, with the fields expected of it: `body` is compared
// with the item's description and `stamp` with its date.
struct ItemCase {
  const char* what;
  std::string doc;
  std::string title, body, stamp, video;
};

TEST(DecodeFeed, NormalisesEntries) {
  // Parsing the XML undoes one level of escaping before the text is cleaned. A title escaped once
  // is real markup by then and loses its tags, while a description escaped twice still holds
  // references and comes out as visible angle brackets. In the last case notin is matched by its
  // full name, but notit is no known name, so only the legacy "not" is replaced and "it;" stays as
  // text.
  const ItemCase cases[] = {
      {"CDATA paragraph with a character reference",
       rss("<item><title>t</title><description><![CDATA[<p>Tom &#38; "
           "Jerry</p>]]></description></item>"),
       "t", "Tom & Jerry", "", ""},
      {"markup escaped once is removed, escaped twice stays visible",
       rss("<item><title>&lt;b&gt;bold&lt;/b&gt;</title><description>&amp;lt;i&amp;gt;x</"
           "description></item>"),
       "bold", "<i>x", "", ""},
      {"Atom entry with summary and published",
       "<feed xmlns='http://www.w3.org/2005/Atom'><entry><title>a</title><summary>s &amp;amp; "
       "t</summary>"
       "<published>2024-01-02T03:04:05Z</published></entry></feed>",
       "a", "s & t", "2024-01-02T03:04:05Z", ""},
      {"description of only an image keeps its empty body, not the summary",
       rss("<item><title>t</title><description>&lt;img "
           "src='x'&gt;</description><summary>s</summary></item>"),
       "t", "", "", ""},
      {"stamp keeps its white space, title and body are trimmed of Unicode space",
       rss("<item><title>\n  &#160;t\xE2\x80\x83 </title><description> d\n e </description>"
           "<pubDate>  Mon, 01 Jan 2024 \n</pubDate></item>"),
       "t", "d\n e", "  Mon, 01 Jan 2024 \n", ""},
      {"namespaced title counts, pubDate in other letter case does not",
       rss("<item xmlns:media='m'><media:title>m</media:title><pubdate>x</pubdate></item>"), "m",
       "", "", ""},
      {"later element replaces the earlier; text of child elements is not part",
       rss("<item><title>first</title><title>se<b>ignored</b>cond</title></item>"), "second", "",
       "", ""},
      {"https video enclosure",
       rss("<item><title>v</title><enclosure url='https://v.example/a.mp4' "
           "type='video/mp4'/></item>"),
       "v", "", "", "https://v.example/a.mp4"},
      {"video enclosure over http",
       rss("<item><title>v</title><enclosure url='http://v.example/a.mp4' "
           "type='video/mp4'/></item>"),
       "v", "", "", ""},
      {"video type with a capital V",
       rss("<item><title>v</title><enclosure url='https://v.example/a.mp4' "
           "type='Video/mp4'/></item>"),
       "v", "", "", ""},
      {"enclosure attributes carry over between occurrences",
       rss("<item><title>v</title><enclosure url='https://v.example/a.mp4'/><enclosure "
           "type='video/mp4'/></item>"),
       "v", "", "", "https://v.example/a.mp4"},
      {"legacy reference without semicolon and the longest name",
       rss("<item><title>a &amp;copy 2024 &amp;notin; &amp;notit;</title></item>"),
       "a \xC2\xA9 2024 \xE2\x88\x89 \xC2\xACit;", "", "", ""},
  };
  for (const ItemCase& c : cases) {
    const std::vector<Item> items = decodeFeed(c.doc);
    // Stops the test on a wrong count, because the checks below read items[0], which an empty
    // result does not have.
    ASSERT_EQ(items.size(), 1u) << c.what;
    EXPECT_EQ(items[0].title, c.title) << c.what;
    EXPECT_EQ(items[0].description, c.body) << c.what;
    EXPECT_EQ(items[0].date, c.stamp) << c.what;
    EXPECT_EQ(items[0].video, c.video) << c.what;
  }
}

// The bodies fail for different reasons: some do not decode, others decode but hold no entry in a
// place that counts or none whose title survives cleaning.
TEST(DecodeFeed, GivesNoItems) {
  // The no-break-space name belongs to HTML and is not among XML's five predefined entities, so
  // the document does not decode. The cut document keeps 80 characters, which end inside the
  // closing tag of the channel's title.
  const std::pair<const char*, std::string> cases[] = {
      {"title of only markup and white space",
       rss("<item><title> <br/> &lt;p&gt;&#160;</title></item>")},
      {"no title at all", rss("<item><description>d</description></item>")},
      {"Windows code page",
       "<?xml version='1.0' encoding='windows-1255'?><rss><channel><item><title>t</title>"
       "</item></channel></rss>"},
      {"HTML no-break-space entity", rss("<item><title>a&nbsp;b</title></item>")},
      {"cut document", rss("<item><title>t</title></item>").substr(0, 80)},
      {"RSS 1.0 item beside its channel",
       "<rdf:RDF "
       "xmlns:rdf='r'><channel><title>c</title></channel><item><title>t</title></item></rdf:RDF>"},
      {"an HTML page",
       "<!DOCTYPE html><html><head><title>page</title></head><body><br></body></html>"},
  };
  for (const auto& [what, doc] : cases) EXPECT_TRUE(decodeFeed(doc).empty()) << what;
}

TEST(DecodeFeed, OrderChannelsAndLimit) {
  // e1 comes first in the document but third in the result, because the items of both channels go
  // before the root's entries. The blank title is dropped, and the item inside x is not found
  // because it is not directly in a channel.
  std::string doc =
      "<root><entry><title>e1</title></entry><channel><item><title>a1</title></item></channel>"
      "<channel><item><title>b1</title></item><item><title> </title></item></channel>"
      "<entry><title>e2</title></entry><x><item><title>hidden</title></item></x></root>";
  std::vector<std::string> titles;
  for (const Item& item : decodeFeed(doc)) titles.push_back(item.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"a1", "b1", "e1", "e2"}));

  // Titles 0 to 99 go in and the first 60 are kept, so the last one is "59"; that number has to
  // change together with kMaxItems.
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += "<item><title>" + std::to_string(i) + "</title></item>";
  const std::vector<Item> items = decodeFeed(rss(hundred));
  ASSERT_EQ(items.size(), kMaxItems);
  EXPECT_EQ(items.front().title, "0");
  EXPECT_EQ(items.back().title, "59");
}

}  // namespace
}  // namespace vz::news
