/*
 * Checks the table twice: with made-up origins, where each full address is known, and with the
 * built-in origins, where only the number of sources and the scheme can be checked.
 */
#include "news/sources.h"

#include <gtest/gtest.h>

namespace vz::news {
namespace {

TEST(Sources, PathsAndOrder) {
  // Each origin has a different host, so one assigned to the wrong source shows up.
  const SourceTable table =
      makeSourceTable({"https://k.example", "https://g.example", "https://h.example",
                       "https://e.example", "https://c.blog.example"});
  const std::pair<const char*, std::vector<std::string>> expected[] = {
      {"kore", {"https://k.example/rss", "https://k.example/flashNews"}},
      {"gizra", {"https://g.example/feed/", "https://g.example/"}},
      {"hm", {"https://h.example/feed/"}},
      {"emess", {"https://e.example/feed", "https://e.example/allnews"}},
      {"cat", {"https://c.blog.example/"}},
  };
  for (const auto& [id, addresses] : expected) {
    const std::vector<std::string>* found = findSource(table, id);
    // Must stop the test on null, since the next line dereferences the pointer.
    ASSERT_NE(found, nullptr) << id;
    EXPECT_EQ(*found, addresses);
  }
  // Lookup is by exact letter case, and an empty id matches no source.
  EXPECT_EQ(findSource(table, "Kore"), nullptr);
  EXPECT_EQ(findSource(table, ""), nullptr);
}

TEST(Sources, BuiltTableUsesTheBuildSettings) {
  const SourceTable& table = feedSources();
  ASSERT_EQ(table.size(), 5u);
  for (const Source& source : table) {
    for (const std::string& address : source.addresses) {
      EXPECT_TRUE(address.starts_with("https://") || address.starts_with("http://")) << address;
    }
  }
}

}  // namespace
}  // namespace vz::news
