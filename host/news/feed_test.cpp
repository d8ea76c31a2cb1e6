// The endpoint's entry: which source a query names. The loop itself is covered by
// endpoint_test.cpp, real fetching by the end-to-end tests in tests/news.
#include "news/feed.h"

#include <gtest/gtest.h>

namespace vz::news {
namespace {

TEST(Feed, AnUnknownOrMissingIdGetsTheErrorObject) {
  for (const char* query : {"", "id=", "id=KORE", "x=kore", "id=nope", "id=kore%00"}) {
    const Answer answer = feed(query, 43871);
    EXPECT_EQ(answer.status, 502u) << query;
    EXPECT_EQ(answer.body, "{\"error\":\"feed unavailable\"}\n") << query;
  }
}

}  // namespace
}  // namespace vz::news
