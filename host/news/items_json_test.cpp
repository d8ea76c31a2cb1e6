/*
 * Pins the output byte for byte, covering escapes, empty fields, the empty list and invalid UTF-8.
 */
#include "news/items_json.h"

#include <gtest/gtest.h>

namespace vz::news {
namespace {

TEST(ItemsJson, ExactForm) {
  Item a;
  a.title = "<b> & \"q\" \\ \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
  a.description = "line\nsep\xE2\x80\xA8para\xE2\x80\xA9tab\tctl\x01\x1F\x7F";
  a.date = "Mon";
  Item b;
  b.title = "t";
  b.video = "https://v.example/a.mp4?x=1&y=2";
  const Item items[] = {a, b};
  EXPECT_EQ(
      itemsJson(items),
      "[{\"text\":\"\\u003cb\\u003e \\u0026 \\\"q\\\" \\\\ \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\","
      "\"body\":\"line\\nsep\\u2028para\\u2029tab\\tctl\\u0001\\u001f\x7F\",\"stamp\":\"Mon\","
      "\"video\":\"\"},"
      "{\"text\":\"t\",\"body\":\"\",\"stamp\":\"\",\"video\":\"https://v.example/"
      "a.mp4?x=1\\u0026y=2\"}]\n");
  EXPECT_EQ(itemsJson({}), "[]\n");
}

TEST(ItemsJson, InvalidUtf8BecomesReplacementCharacter) {
  std::string out;
  // The literals are split because a hex escape takes in every hex digit after it, and "b" is one.
  // The lone 0xFF gives one U+FFFD, the cut-off E2 80 gives two, one for each byte.
  appendJsonString(out,
                   "a\xFF"
                   "b\xE2\x80");
  EXPECT_EQ(out,
            "\"a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD\xEF\xBF\xBD\"");
}

}  // namespace
}  // namespace vz::news
