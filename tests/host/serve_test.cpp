// The host's answers over a real socket: the embedded files, the redirect, 404, HEAD, ranges,
// gzip, the host guard, the news route and connection reuse.
#include "assets/asset_tree.h"
#include "host_fixture.h"

#include <zlib.h>

#include <string>

namespace vz::testing {
namespace {

using beast_http::field;

using ServeTest = RunningHost;

// Requests go to a running host over loopback, and the answers are compared with the asset tree
// linked into the test, so expected bodies, lengths and policies come from the tree instead of
// being written out here. Tests of single answers use fetch, which opens a fresh connection each
// time; those about reuse, pipelining, closing or malformed heads drive a Connection themselves.
// An answer to HEAD has to be read with the head flag, or the parser would wait for a body that
// does not come.
std::string_view typeOf(std::string_view name) {
  return name.ends_with(".png") ? "image/png" : "text/html; charset=utf-8";
}

TEST_F(ServeTest, EveryFileOfTheTree) {
  // The two pages, the preview frame's document and the four avatars.
  ASSERT_EQ(assetTree().size(), 7u);
  for (const Asset& file : assetTree()) {
    SCOPED_TRACE(file.name);
    // The index is asked for as "/", since its own name gets a 301 instead of the file.
    const std::string target = file.name == "index.html" ? "/" : "/" + std::string(file.name);
    const auto answer = fetch(target);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->result_int(), 200u);
    EXPECT_EQ((*answer)[field::content_type], typeOf(file.name));
    EXPECT_EQ(answer->body(), plainBytes(file));
    EXPECT_EQ(answer->count(field::last_modified), 0u);
    EXPECT_FALSE((*answer)[field::date].empty());
    // Every document goes out with its policy; the images have none.
    EXPECT_EQ((*answer)["Content-Security-Policy"], file.policy);
    // An absent field reads as empty in Beast, so the comparison above would also pass for a
    // document whose policy is missing from the tree; this line demands that exactly the .png
    // files have none.
    EXPECT_EQ(file.policy.empty(), file.name.ends_with(".png"));
  }
}

// The whole gzip stream `in` inflated, or nullopt when it is damaged.
std::optional<std::string> gunzip(std::string_view in) {
  z_stream stream{};
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer, so the checksum and
  // length in the trailer are verified too.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  stream.avail_in = static_cast<uInt>(in.size());
  // The output is one fixed buffer: 1000 bytes in allow 20064 out. A stream that inflates to more
  // does not reach Z_STREAM_END and gives nullopt as well.
  std::string out(in.size() * 20 + 64, '\0');
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  // Input left over after the stream's end counts as damage, so extra bytes behind the gzip copy
  // are noticed.
  if (status != Z_STREAM_END || stream.avail_in != 0) return std::nullopt;
  return out;
}

TEST_F(ServeTest, ThePageGoesOutCompressedToClientsThatAcceptGzip) {
  const auto plain = fetch("/");
  const auto packed = fetch("/", "GET", {"Accept-Encoding: gzip, deflate, br"});
  // A weight of 0 means "not acceptable", so naming gzip this way must still yield the plain copy.
  const auto refused = fetch("/", "GET", {"Accept-Encoding: gzip;q=0"});
  const auto head = fetch("/", "HEAD", {"Accept-Encoding: gzip"});
  ASSERT_TRUE(plain && packed && refused && head);
  EXPECT_EQ(plain->count(field::content_encoding), 0u);
  // Vary is due on the plain answer too: a cache that stored it without the field could hand it to
  // clients whatever they accept.
  EXPECT_EQ((*plain)[field::vary], "Accept-Encoding");
  EXPECT_EQ(refused->body(), plain->body());
  EXPECT_EQ((*packed)[field::content_encoding], "gzip");
  EXPECT_EQ((*packed)[field::vary], "Accept-Encoding");
  EXPECT_EQ((*packed)[field::content_length], std::to_string(packed->body().size()));
  // HEAD with the same Accept-Encoding must announce the compressed length, not the plain one.
  EXPECT_EQ((*head)[field::content_length], std::to_string(packed->body().size()));
  EXPECT_LT(packed->body().size(), plain->body().size() / 2);
  // A damaged stream gives nullopt, which never equals a string, so this checks integrity as well
  // as content.
  EXPECT_EQ(gunzip(packed->body()), plain->body());

  const auto part = fetch("/", "GET", {"Accept-Encoding: gzip", "Range: bytes=0-1"});
  ASSERT_TRUE(part.has_value());
  EXPECT_EQ(part->result_int(), 206u);
  EXPECT_EQ((*part)[field::content_range], "bytes 0-1/" + std::to_string(packed->body().size()));
  EXPECT_EQ(part->body(), "\x1f\x8b");  // the gzip magic: the range is of the copy sent
}

TEST_F(ServeTest, IndexRedirectsAndUnknownPathsAreNotFound) {
  const auto index = fetch("/index.html");
  ASSERT_TRUE(index.has_value());
  EXPECT_EQ(index->result_int(), 301u);
  // The relative location resolves against the folder of the request, so /index.html leads to "/".
  EXPECT_EQ((*index)[field::location], "./");

  // The tree's root is the folder itself: /assets/index.html redirects to /assets/, not found.
  EXPECT_EQ(fetch("/assets/index.html")->result_int(), 301u);
  // "/api/news/" is here because the news route matches without the trailing slash only; with it
  // the path is unknown like the others.
  for (std::string_view target : {"/assets/", "/assets/news.html", "/api/news/", "/favicon.ico"}) {
    SCOPED_TRACE(target);
    const auto missing = fetch(target);
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->result_int(), 404u);
    EXPECT_EQ(missing->body(), "404 page not found\n");
    EXPECT_EQ((*missing)[field::content_type], "text/plain; charset=utf-8");
  }
}

TEST_F(ServeTest, HeadGivesTheHeadOfGetAndKeepsTheConnection) {
  Connection connection;
  for (std::string_view target : {"/", "/gpt.png", "/missing"}) {
    SCOPED_TRACE(target);
    ASSERT_TRUE(connection.send(requestText("GET", target)));
    const auto get = connection.receive();
    ASSERT_TRUE(connection.send(requestText("HEAD", target)));
    const auto head = connection.receive(true);
    ASSERT_TRUE(get && head);
    EXPECT_EQ(head->result_int(), get->result_int());
    EXPECT_EQ((*head)[field::content_type], (*get)[field::content_type]);
    // Neither request names an encoding, so both concern the plain copy. For /missing the length
    // is that of the error text: "404 page not found" and its newline make 19.
    EXPECT_EQ((*head)[field::content_length], std::to_string(get->body().size()));
  }
  // Had HEAD sent a body, it would now be read as the next answer.
  ASSERT_TRUE(connection.send(requestText("GET", "/news.html")));
  const auto next = connection.receive();
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(next->body(), plainBytes(*findAsset("news.html")));
}

TEST_F(ServeTest, ByteRanges) {
  const std::string_view png = findAsset("gpt.png")->bytes;
  const std::string length = std::to_string(png.size());

  const auto single = fetch("/gpt.png", "GET", {"Range: bytes=1-3"});
  ASSERT_TRUE(single.has_value());
  EXPECT_EQ(single->result_int(), 206u);
  EXPECT_EQ((*single)[field::content_range], "bytes 1-3/" + length);
  // Both ends of a range are inclusive: 1-3 is three bytes, starting at offset 1.
  EXPECT_EQ(single->body(), png.substr(1, 3));

  // "-2" is a suffix range, the last two bytes: of a 1000-byte file it would be 998-999.
  const auto multiple = fetch("/gpt.png", "GET", {"Range: bytes=0-1,-2"});
  ASSERT_TRUE(multiple.has_value());
  EXPECT_EQ(multiple->result_int(), 206u);
  EXPECT_TRUE((*multiple)[field::content_type].starts_with("multipart/byteranges; boundary="));
  // The match runs from the part's Content-Range over the blank line and its two bytes to the next
  // delimiter, so a part with too many or too few bytes fails.
  EXPECT_NE(multiple->body().find("Content-Range: bytes 0-1/" + length + "\r\n\r\n" +
                                  std::string(png.substr(0, 2)) + "\r\n--"),
            std::string::npos);
  EXPECT_NE(multiple->body().find("Content-Range: bytes " + std::to_string(png.size() - 2) + "-" +
                                  std::to_string(png.size() - 1) + "/" + length),
            std::string::npos);

  // Offsets count from 0, so a range starting at the length begins just past the last byte and
  // cannot be satisfied.
  const auto beyond = fetch("/gpt.png", "GET", {"Range: bytes=" + length + "-"});
  ASSERT_TRUE(beyond.has_value());
  EXPECT_EQ(beyond->result_int(), 416u);
  EXPECT_EQ((*beyond)[field::content_range], "bytes */" + length);

  // A last position before the first makes the header invalid rather than unsatisfiable, so it is
  // ignored and the whole file comes with 200, not 416.
  const auto invalid = fetch("/gpt.png", "GET", {"Range: bytes=3-1"});
  ASSERT_TRUE(invalid.has_value());
  EXPECT_EQ(invalid->result_int(), 200u);
  EXPECT_EQ(invalid->body(), png);
}

TEST_F(ServeTest, HostGuard) {
  struct Case {
    std::string request;
    unsigned status;
  };
  const Case cases[] = {
      {"GET / HTTP/1.1\r\nHost: localhost:43871\r\n\r\n", 403},
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 403},
      {"GET /api/news?id=kore HTTP/1.1\r\nHost: localhost:43871\r\n\r\n", 403},
      {"GET / HTTP/1.1\r\nHost: LOCALHOST:43871\r\n\r\n", 403},
      {"GET / HTTP/1.1\r\n\r\n", 403},
      {"GET / HTTP/1.0\r\n\r\n", 403},
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1:43871\r\nHost: 127.0.0.1:43871\r\n\r\n", 403},
      {"GET http://localhost:43871/ HTTP/1.1\r\nHost: 127.0.0.1:43871\r\n\r\n", 403},
      {"GET http://127.0.0.1:43871/ HTTP/1.1\r\nHost: evil.example\r\n\r\n", 200},
      {"GET HTTP://127.0.0.1:43871/news.html HTTP/1.1\r\nHost: 127.0.0.1:43871\r\n\r\n", 200},
      {"GET / HTTP/1.0\r\nHost: 127.0.0.1:43871\r\n\r\n", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    Connection connection;
    ASSERT_TRUE(connection.send(c.request));
    const auto answer = connection.receive();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->result_int(), c.status);
    if (c.status == 403) {
      EXPECT_EQ(answer->body(), "invalid host\n");
      EXPECT_EQ((*answer)[field::content_type], "text/plain; charset=utf-8");
      EXPECT_EQ((*answer)["X-Content-Type-Options"], "nosniff");
    }
  }
}

TEST_F(ServeTest, NewsRouteCarriesItsHeaders) {
  // No id, an unknown id and an id in capitals all get the endpoint's error object; 502 instead of
  // 404 shows that the route itself matched.
  for (std::string_view target :
       {"/api/news", "/api/news?id=no-such-source", "/api/news?id=KORE"}) {
    SCOPED_TRACE(target);
    const auto answer = fetch(target);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->result_int(), 502u);
    EXPECT_EQ((*answer)[field::content_type], "application/json");
    EXPECT_EQ((*answer)[field::cache_control], "no-store");
    EXPECT_EQ(answer->body(), "{\"error\":\"feed unavailable\"}\n");
  }
}

TEST_F(ServeTest, KeepAlivePipeliningAndClose) {
  Connection connection;
  // All three requests leave in one send, and the answers must come back in the order asked. Bytes
  // of a later answer read along with an earlier one wait in the Connection for the next receive.
  ASSERT_TRUE(connection.send(requestText("GET", "/gpt.png") + requestText("GET", "/claude.png") +
                              requestText("GET", "/index.html")));
  EXPECT_EQ(connection.receive()->body(), findAsset("gpt.png")->bytes);
  EXPECT_EQ(connection.receive()->body(), findAsset("claude.png")->bytes);
  EXPECT_EQ(connection.receive()->result_int(), 301u);

  ASSERT_TRUE(connection.send(requestText("GET", "/grok.png", {"Connection: close"})));
  const auto last = connection.receive();
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->body(), findAsset("grok.png")->bytes);
  EXPECT_TRUE(connection.closedByHost());

  // HTTP/1.0 does not keep a connection open unless asked to, so the host must close this one
  // without a Connection field.
  Connection old;
  ASSERT_TRUE(old.send("GET /gpt.png HTTP/1.0\r\nHost: 127.0.0.1:43871\r\n\r\n"));
  EXPECT_EQ(old.receive()->result_int(), 200u);
  EXPECT_TRUE(old.closedByHost());
}

// No endpoint here takes a body: one is answered at once, left unread, and the connection ends
// (a client that waits for "100 Continue" before its body gets the answer instead).
TEST_F(ServeTest, ABodyWhereNoneIsTakenIsLeftUnreadAndTheConnectionEnds) {
  // The first request sends its whole body and another request behind it. The second announces
  // three bytes and never sends them, so a host that waited for the body would let receive time
  // out.
  const std::string requests[] = {
      requestText("POST", "/api/news?id=x", {"Content-Length: 5"}) + "hello" +
          requestText("GET", "/gpt.png"),
      requestText("POST", "/news.html", {"Content-Length: 3", "Expect: 100-continue"})};
  for (const std::string& request : requests) {
    Connection connection;
    ASSERT_TRUE(connection.send(request));
    const auto answer = connection.receive();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->result_int(), 405u);
    EXPECT_EQ((*answer)[field::allow], "GET, HEAD");
    EXPECT_FALSE(answer->keep_alive());
    // A reset counts as closing here, which matters because a socket closed with input still
    // unread may end in one.
    EXPECT_TRUE(connection.closedByHost());
  }
}

}  // namespace
}  // namespace vz::testing
