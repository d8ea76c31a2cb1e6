/*
 * Builds the feed in memory by repeating one escaped HTML paragraph in each item until the item
 * nears its share of the target size. Nothing random or time-dependent goes in, so repeated calls
 * return identical bytes.
 */
#include "feed_sample.h"

namespace vz::news::bench {

std::string sampleFeed() {
  constexpr int kItems = 2000;
  constexpr std::size_t kTarget = 4 << 20;
  // Escaped at two levels: "&amp;amp;" is "&amp;" after XML decoding and "&" once that HTML is
  // read.
  const std::string paragraph =
      "&lt;p&gt;\xD7\x94\xD7\x9E\xD7\xA9\xD7\x9C\xD7\x94 "
      "\xD7\x94\xD7\x97\xD7\x9C\xD7\x99\xD7\x98\xD7\x94 "
      "&amp;amp; the council met on &lt;b&gt;Tuesday&lt;/b&gt; to discuss the budget, "
      "&lt;a href=&quot;https://news.example/a?x=1&amp;amp;y=2&quot;&gt;read "
      "more&lt;/a&gt;&lt;/p&gt;\n";
  std::string doc =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\" "
      "xmlns:media=\"http://search.yahoo.com/mrss/\">\n<channel>\n<title>Bench</title>\n";
  // 4194304 / 2000 gives 2097 bytes. The fill loop keeps 40 of them back, enough for the 23 bytes
  // of closing tags.
  const std::size_t perItem = kTarget / kItems;
  for (int i = 0; i < kItems; ++i) {
    std::string item = "<item>\n<title>Item " + std::to_string(i) +
                       " \xD7\x9B\xD7\x95\xD7\xAA\xD7\xA8\xD7\xAA &amp;amp; more</title>\n"
                       "<link>https://news.example/item/" +
                       std::to_string(i) +
                       "</link>\n<pubDate>Mon, 01 Jan 2024 10:00:00 +0200</pubDate>\n<description>";
    while (item.size() + paragraph.size() + 40 < perItem) item += paragraph;
    item += "</description>\n</item>\n";
    doc += item;
  }
  doc += "</channel>\n</rss>\n";
  return doc;
}

}  // namespace vz::news::bench
