#include "http/static_files.h"

#include "http/test_request.h"

#include <gtest/gtest.h>

#include <string>

namespace vz::http {
namespace {

using beast_http::field;
using beast_http::verb;

constexpr Asset kTree[] = {
    {"index.html", "<!DOCTYPE html><p>home</p>", "default-src 'none'; script-src 'sha256-x'"},
    {"news.html", "<!DOCTYPE html><p>news</p>", "frame-ancestors 'self'"},
    {"gpt.png", "\x89PNG0123456789", ""},
};

class StaticFilesTest : public ::testing::Test {
 protected:
  Answer get(
      std::string_view path,
      std::initializer_list<std::pair<std::string_view, std::string_view>> fields = {}) const {
    return files_.serve(makeRequest(verb::get, path, fields), path);
  }
  StaticFiles files_{kTree};
};

struct Case {
  verb method;
  std::string_view path;
  unsigned status;
  std::string_view type;
  std::string_view body;
  std::string_view policy = "";
};

TEST_F(StaticFilesTest, AnswersOfThePaths) {
  const Case cases[] = {
      {verb::get, "/", 200, "text/html; charset=utf-8", kTree[0].bytes, kTree[0].policy},
      {verb::head, "/", 200, "text/html; charset=utf-8", kTree[0].bytes, kTree[0].policy},
      {verb::get, "/news.html", 200, "text/html; charset=utf-8", kTree[1].bytes, kTree[1].policy},
      {verb::get, "/gpt.png", 200, "image/png", kTree[2].bytes},
      {verb::head, "/gpt.png", 200, "image/png", kTree[2].bytes},
      {verb::get, "/index.html", 301, "", ""},
      {verb::get, "/assets/index.html", 301, "", ""},
      {verb::get, "/nothing/index.html", 301, "", ""},
      {verb::post, "/index.html", 301, "", ""},
      {verb::get, "/assets/news.html", 404, "text/plain; charset=utf-8", "404 page not found\n"},
      {verb::get, "/api/news/", 404, "text/plain; charset=utf-8", "404 page not found\n"},
      {verb::get, "/gpt.png/", 404, "text/plain; charset=utf-8", "404 page not found\n"},
      {verb::get, "//gpt.png", 404, "text/plain; charset=utf-8", "404 page not found\n"},
      {verb::get, "/../gpt.png", 404, "text/plain; charset=utf-8", "404 page not found\n"},
      {verb::get, "/GPT.PNG", 404, "text/plain; charset=utf-8", "404 page not found\n"},
      {verb::get, "/index.htm", 404, "text/plain; charset=utf-8", "404 page not found\n"},
      {verb::delete_, "/nothing", 404, "text/plain; charset=utf-8", "404 page not found\n"},
      {verb::post, "/news.html", 405, "text/plain; charset=utf-8", "method not allowed\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(beast_http::to_string(c.method)) + " " + std::string(c.path));
    const Answer a = files_.serve(makeRequest(c.method, c.path), c.path);
    EXPECT_EQ(a.head.result_int(), c.status);
    EXPECT_EQ(a.head[field::content_type], c.type);
    EXPECT_EQ(bodyBytes(a), c.body);
    EXPECT_EQ(a.head.count(field::last_modified), 0u);
    EXPECT_EQ(a.head[field::location], c.status == 301 ? "./" : "");
    EXPECT_EQ(a.head[field::accept_ranges], c.status == 200 ? "bytes" : "");
    EXPECT_EQ(a.head["X-Content-Type-Options"], c.status >= 400 ? "nosniff" : "");
    EXPECT_EQ(a.head[field::allow], c.status == 405 ? "GET, HEAD" : "");
    // A file's policy goes out with the file, and only with it.
    EXPECT_EQ(a.head["Content-Security-Policy"], c.policy);
    EXPECT_EQ(a.head.count("Content-Security-Policy"), c.policy.empty() ? 0u : 1u);
  }
}

TEST_F(StaticFilesTest, SingleRange) {
  const Answer a = get("/gpt.png", {{"Range", "bytes=4-7"}});
  EXPECT_EQ(a.head.result_int(), 206u);
  EXPECT_EQ(a.head[field::content_range], "bytes 4-7/14");
  EXPECT_EQ(a.head[field::content_type], "image/png");
  EXPECT_EQ(bodyBytes(a), "0123");

  const Answer suffix = get("/", {{"Range", "bytes=-5"}});
  EXPECT_EQ(suffix.head[field::content_range], "bytes 21-25/26");
  EXPECT_EQ(bodyBytes(suffix), "e</p>");
}

TEST_F(StaticFilesTest, MultipleRangesAreMultipart) {
  const Answer a = get("/gpt.png", {{"Range", "bytes=0-1, 10-"}});
  EXPECT_EQ(a.head.result_int(), 206u);
  const std::string type(a.head[field::content_type]);
  const std::string prefix = "multipart/byteranges; boundary=";
  ASSERT_TRUE(type.starts_with(prefix));
  const std::string boundary = type.substr(prefix.size());
  ASSERT_FALSE(boundary.empty());
  EXPECT_EQ(a.head.count(field::content_range), 0u);
  const std::string expected =
      "\r\n--" + boundary +
      "\r\nContent-Type: image/png\r\nContent-Range: bytes 0-1/14\r\n\r\n"
      "\x89P\r\n--" +
      boundary +
      "\r\nContent-Type: image/png\r\nContent-Range: bytes 10-13/14\r\n\r\n"
      "6789\r\n--" +
      boundary + "--\r\n";
  EXPECT_EQ(bodyBytes(a), expected);
}

TEST_F(StaticFilesTest, UnsatisfiableRange) {
  const Answer a = get("/news.html", {{"Range", "bytes=500-"}});
  EXPECT_EQ(a.head.result_int(), 416u);
  EXPECT_EQ(a.head[field::content_range], "bytes */26");
}

TEST_F(StaticFilesTest, RangesThatDoNotApplyGiveTheWholeFile) {
  struct RangeCase {
    verb method;
    std::initializer_list<std::pair<std::string_view, std::string_view>> fields;
  };
  const RangeCase cases[] = {
      {verb::get, {{"Range", "bytes=5-1"}}},                          // invalid syntax
      {verb::get, {{"Range", "pages=1-2"}}},                          // unknown unit
      {verb::head, {{"Range", "bytes=0-1"}}},                         // only GET has ranges
      {verb::get, {{"Range", "bytes=0-1"}, {"If-Range", "\"x\""}}},   // no validator can match
      {verb::get, {{"Range", "bytes=0-1"}, {"Range", "bytes=2-3"}}},  // ambiguous
  };
  for (const RangeCase& c : cases) {
    const Answer a = files_.serve(makeRequest(c.method, "/gpt.png", c.fields), "/gpt.png");
    EXPECT_EQ(a.head.result_int(), 200u);
    EXPECT_EQ(bodyBytes(a), kTree[2].bytes);
    EXPECT_EQ(a.head.count(field::content_range), 0u);
  }
}

}  // namespace
}  // namespace vz::http
