/*
 * Runs firstQueryValue over a table of queries, all with the key "id", and compares each result
 * with the expected value.
 */
#include "news/query.h"

#include <gtest/gtest.h>

namespace vz::news {
namespace {

TEST(Query, FirstValueOfId) {
  const std::pair<const char*, const char*> cases[] = {
      {"id=kore", "kore"},
      {"", ""},
      {"x=1", ""},
      {"id=kore&id=hm", "kore"},
      {"a=1&id=h%6D", "hm"},
      {"i%64=cat", "cat"},
      {"id=a+b", "a b"},
      {"id", ""},
      {"id=%zz&id=hm", "hm"},
      {"id=kore;x&id=cat", "cat"},
      {"&&id=emess&", "emess"},
      {"ID=kore", ""},
  };
  // The query is streamed because the rows share one assertion.
  for (const auto& [query, id] : cases) EXPECT_EQ(firstQueryValue(query, "id"), id) << query;
}

}  // namespace
}  // namespace vz::news
