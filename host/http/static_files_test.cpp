/*
 * Calls StaticFiles directly, without a server or a socket, and checks status, header fields and
 * body bytes of each Answer. Two constant trees feed two fixtures: plain files for paths, methods
 * and byte ranges, and files with gzip copies for the choice of representation, ranges over the
 * chosen copy and a copy that cannot be inflated. A missing header field reads as an empty string
 * through operator[], so where absence itself matters the tests use count.
 */
#include "http/static_files.h"

#include "http/test_request.h"

#include <gtest/gtest.h>

#include <string>

namespace vz::http {
namespace {

using beast_http::field;
using beast_http::verb;

// The range tests depend on these lengths: each page is 26 bytes and gpt.png is 14, with its
// digits at offsets 4 to 13, so digit n stands at n + 4.
constexpr Asset kTree[] = {
    {"index.html", "<!DOCTYPE html><p>home</p>", "default-src 'none'; script-src 'sha256-x'"},
    {"news.html", "<!DOCTYPE html><p>news</p>", "frame-ancestors 'self'"},
    {"gpt.png", "\x89PNG0123456789", ""},
};

// "<!DOCTYPE html><p>home</p>" as `gzip -9 -n` writes it.
constexpr char kHomeGzip[] =
    "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xb3\x51\x74\xf1\x77\x0e\x89\x0c\x70\x55\xc8"
    "\x28\xc9\xcd\xb1\xb3\x29\xb0\xcb\xc8\xcf\x4d\xb5\xd1\x2f\xb0\x03\x00\x4b\x83\x81\xdb"
    "\x1a\x00\x00\x00";
constexpr std::string_view kHome = "<!DOCTYPE html><p>home</p>";
// The gzip views carry explicit lengths because the data contains zero bytes, at which a view made
// from the bare literal would end. Subtracting 1 drops the literal's terminating zero; subtracting
// 5 also drops the last four bytes of the stream. gpt.png gives no gzip copy, so it has one
// representation.
constexpr Asset kCompressedTree[] = {
    {"index.html", "", "default-src 'none'", std::string_view(kHomeGzip, sizeof kHomeGzip - 1)},
    {"news.html", "", "", std::string_view(kHomeGzip, sizeof kHomeGzip - 5)},  // cut short
    {"gpt.png", "\x89PNG0123456789", ""},
};

class StaticFilesTest : public ::testing::Test {
 protected:
  // Passes `path` both as the request target and as the decoded path, so it suits only paths
  // without percent escapes. These requests carry no Host field unless the caller lists one.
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
  // The rows pin the order of decisions: the redirect comes before the method check, so POST to
  // /index.html gets 301; an unknown name is 404 even for DELETE; only a file that exists gives
  // 405. HEAD rows expect the full body, since the server is what leaves the content out. Lookup
  // is exact: a doubled or trailing slash, ".." or another letter case finds nothing.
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
    // The relative target resolves against the requested path, so one value works at different
    // depths: /assets/index.html leads to /assets/.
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

  // The last 5 of 26 bytes start at 26 - 5 = 21; both ends are inclusive, hence 21-25.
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
  // Each part is a delimiter line, its own type and range, an empty line and the bytes; the
  // closing delimiter has two more dashes. The open range 10- runs to the last of 14 bytes, offset
  // 13, which gives 6789.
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
  // A file of 26 bytes has nothing at offset 500. The star stands in place of a range, and the
  // total tells the client the real length.
  const Answer a = get("/news.html", {{"Range", "bytes=500-"}});
  EXPECT_EQ(a.head.result_int(), 416u);
  EXPECT_EQ(a.head[field::content_range], "bytes */26");
}

TEST_F(StaticFilesTest, RangesThatDoNotApplyGiveTheWholeFile) {
  struct RangeCase {
    verb method;
    std::initializer_list<std::pair<std::string_view, std::string_view>> fields;
  };
  // A range that does not apply is ignored, not refused, so each row expects 200 rather than 206
  // or 416. The initializer lists do not own their elements: the backing arrays live only as long
  // as `cases`, so a row must not be copied to where it outlives them.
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

class CompressedFilesTest : public ::testing::Test {
 protected:
  StaticFiles files_{kCompressedTree};
  std::string_view gzip_ = kCompressedTree[0].gzip;
};

TEST_F(CompressedFilesTest, AcceptEncodingChoosesTheRepresentation) {
  struct EncodingCase {
    std::initializer_list<std::pair<std::string_view, std::string_view>> fields;
    bool compressed;
  };
  // q=0 refuses gzip outright, while q=0.2 accepts it but ranks it below the plain bytes at q=1;
  // both get the plain page.
  const EncodingCase cases[] = {
      {{}, false},  // no Accept-Encoding: curl and simple clients get the plain bytes
      {{{"Accept-Encoding", "gzip, deflate, br"}}, true},
      {{{"Accept-Encoding", "gzip;q=0"}}, false},
      {{{"Accept-Encoding", ""}}, false},
      {{{"Accept-Encoding", "br"}, {"Accept-Encoding", "gzip"}}, true},  // fields join
      {{{"Accept-Encoding", "identity;q=1, gzip;q=0.2"}}, false},
  };
  for (const EncodingCase& c : cases) {
    for (verb method : {verb::get, verb::head}) {
      const Answer a = files_.serve(makeRequest(method, "/", c.fields), "/");
      EXPECT_EQ(a.head.result_int(), 200u);
      EXPECT_EQ(a.head[field::content_encoding], c.compressed ? "gzip" : "");
      // Expected on the plain answer too: without it a shared cache could hand one client's stored
      // representation to a client that asked for the other.
      EXPECT_EQ(a.head[field::vary], "Accept-Encoding");
      EXPECT_EQ(a.head[field::content_type], "text/html; charset=utf-8");
      EXPECT_EQ(a.head["Content-Security-Policy"], "default-src 'none'");
      EXPECT_EQ(bodyBytes(a), c.compressed ? gzip_ : kHome);
    }
  }
}

TEST_F(CompressedFilesTest, RangesApplyToTheRepresentationSent) {
  const Answer plain = files_.serve(makeRequest(verb::get, "/", {{"Range", "bytes=-5"}}), "/");
  EXPECT_EQ(plain.head.result_int(), 206u);
  EXPECT_EQ(plain.head[field::content_range], "bytes 21-25/26");
  EXPECT_EQ(plain.head[field::content_encoding], "");
  EXPECT_EQ(bodyBytes(plain), "e</p>");

  // The gzip copy is 46 bytes long and the page 26, so the total in Content-Range shows which
  // representation was measured.
  const Answer packed = files_.serve(
      makeRequest(verb::get, "/", {{"Range", "bytes=0-2"}, {"Accept-Encoding", "gzip"}}), "/");
  EXPECT_EQ(packed.head.result_int(), 206u);
  EXPECT_EQ(packed.head[field::content_range], "bytes 0-2/" + std::to_string(gzip_.size()));
  EXPECT_EQ(packed.head[field::content_encoding], "gzip");
  EXPECT_EQ(packed.head[field::vary], "Accept-Encoding");
  EXPECT_EQ(bodyBytes(packed), gzip_.substr(0, 3));

  const Answer parts = files_.serve(
      makeRequest(verb::get, "/", {{"Range", "bytes=0-1, 5-6"}, {"Accept-Encoding", "gzip"}}), "/");
  EXPECT_EQ(parts.head.result_int(), 206u);
  EXPECT_EQ(parts.head[field::content_encoding], "gzip");
  EXPECT_NE(bodyBytes(parts).find("Content-Range: bytes 5-6/" + std::to_string(gzip_.size())),
            std::string_view::npos);

  // The start equals the length, 46, one past the last byte at 45, so it is the smallest start
  // that cannot be satisfied.
  const std::string past = "bytes=" + std::to_string(gzip_.size()) + "-";
  const Answer refused = files_.serve(
      makeRequest(verb::get, "/", {{"Range", past}, {"Accept-Encoding", "gzip"}}), "/");
  EXPECT_EQ(refused.head.result_int(), 416u);
  EXPECT_EQ(refused.head[field::content_range], "bytes */" + std::to_string(gzip_.size()));
}

TEST_F(CompressedFilesTest, PlainFilesDoNotVary) {
  const Answer a =
      files_.serve(makeRequest(verb::get, "/gpt.png", {{"Accept-Encoding", "gzip"}}), "/gpt.png");
  EXPECT_EQ(a.head.count(field::content_encoding), 0u);
  EXPECT_EQ(a.head.count(field::vary), 0u);
  EXPECT_EQ(bodyBytes(a), kCompressedTree[2].bytes);
}

TEST_F(CompressedFilesTest, ADamagedCopyIsAnErrorNotATruncatedPage) {
  // The request names no Accept-Encoding, so the cut copy has to be inflated for this answer.
  // Sending whatever came out before the cut would pass for a complete page.
  const Answer plain = files_.serve(makeRequest(verb::get, "/news.html"), "/news.html");
  EXPECT_EQ(plain.head.result_int(), 500u);
}

}  // namespace
}  // namespace vz::http
