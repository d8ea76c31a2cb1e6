/*
 * Tests splitting and decoding apart from each other, with no request object. The split table
 * gives the expected authority, path and query for each form of target, and the decoding test sets
 * good paths against a list that must yield nullopt.
 */
#include "http/request_target.h"

#include <gtest/gtest.h>

namespace vz::http {
namespace {

struct SplitCase {
  std::string_view target;
  bool absolute;
  std::string_view authority, path, query;
};

TEST(SplitTarget, FormsOfTheTarget) {
  // The last rows guard the scheme check: a scheme cannot start with a digit, and a "://" inside
  // the query must not make the target absolute.
  const SplitCase cases[] = {
      {"/", false, "", "/", ""},
      {"/api/news?id=kore&x=1", false, "", "/api/news", "id=kore&x=1"},
      {"/a?", false, "", "/a", ""},
      {"/a?b?c", false, "", "/a", "b?c"},
      {"http://127.0.0.1:43871/gpt.png", true, "127.0.0.1:43871", "/gpt.png", ""},
      {"http://127.0.0.1:43871", true, "127.0.0.1:43871", "/", ""},
      {"http://127.0.0.1:43871?id=x", true, "127.0.0.1:43871", "/", "id=x"},
      {"HTTP://Localhost:43871/", true, "Localhost:43871", "/", ""},
      {"http://user@127.0.0.1:43871/", true, "user@127.0.0.1:43871", "/", ""},
      {"http:///x", true, "", "/x", ""},
      {"*", false, "", "*", ""},
      {"127.0.0.1:43871", false, "", "127.0.0.1:43871", ""},
      {"1http://x/", false, "", "1http://x/", ""},
      {"/x?http://y/", false, "", "/x", "http://y/"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.target);
    const Target t = splitTarget(c.target);
    EXPECT_EQ(t.absolute, c.absolute);
    EXPECT_EQ(t.authority, c.authority);
    EXPECT_EQ(t.path, c.path);
    EXPECT_EQ(t.query, c.query);
  }
}

TEST(DecodePath, DecodesEscapesAndRefusesBrokenOnes) {
  EXPECT_EQ(decodePath("/news.html"), "/news.html");
  EXPECT_EQ(decodePath("/%6eews%2Ehtml"), "/news.html");
  // Decoding leaves dot segments as they are; a caller gets "/../" back and must not treat the
  // result as a normalised path.
  EXPECT_EQ(decodePath("/%2e%2e/%2E%2E/etc/passwd"), "/../../etc/passwd");
  // '+' stays a plus sign, because the form encoding of spaces does not apply to paths.
  EXPECT_EQ(decodePath("/a%20b+c"), "/a b+c");
  EXPECT_EQ(decodePath("/%25"), "/%");
  using namespace std::string_view_literals;
  // The last entry needs the sv literal: built from a plain char pointer, the view would stop at
  // the NUL and hold "/a", which decodes well.
  const std::string_view kBadPaths[] = {"",     "*",    "news.html", "/%",       "/%4",
                                        "/%zz", "/a%0", "/%00",      "/%00.png", "/a\0b"sv};
  for (std::string_view bad : kBadPaths) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(decodePath(bad).has_value());
  }
}

}  // namespace
}  // namespace vz::http
