// Requests that are broken, oversized or aimed outside the tree: each gets a 4xx answer or a
// closed connection, never anything outside the embedded files, and the host serves on (the
// fixture checks GET / after every test).
#include "host_fixture.h"

#include <random>
#include <string>

namespace vz::testing {
namespace {

using BadInputTest = RunningHost;

struct Case {
  std::string name;
  std::string request;
  unsigned status;  // 0: the host may answer any 4xx or just close
};

// `more` holds complete field lines, each with its own CRLF, because the CRLF added last is the
// empty line that ends the head.
std::string withHost(std::string_view requestLine, std::string_view more = "") {
  return std::string(requestLine) + "\r\nHost: 127.0.0.1:43871\r\n" + std::string(more) + "\r\n";
}

// Either a 4xx answer followed by the end of the connection, or the end alone.
void expectRefused(Connection& connection, unsigned status) {
  // receive() gives nullopt for an early close, but also for a time-out or an answer it cannot
  // parse; the else branch accepts these only where `status` is 0.
  const auto answer = connection.receive();
  if (answer) {
    if (status != 0) {
      EXPECT_EQ(answer->result_int(), status);
    } else {
      EXPECT_GE(answer->result_int(), 400u);
      EXPECT_LT(answer->result_int(), 500u);
    }
    EXPECT_TRUE(connection.closedByHost());
  } else {
    EXPECT_EQ(status, 0u) << "no answer, expected " << status;
  }
}

TEST_F(BadInputTest, MalformedRequests) {
  // Texts with a NUL inside are built with an explicit length, since a string made from the bare
  // literal would stop at the first NUL: the field "X: a\0b\r\n" is 8 bytes, but would shrink to
  // the 4 bytes "X: a". withHost takes string_views, so the NUL survives there too.
  const Case cases[] = {
      {"garbage line", "GARBAGE\r\n\r\n", 400},
      {"no target", "GET\r\n\r\n", 400},
      {"bad version", "GET / HTTP/1.x\r\nHost: 127.0.0.1:43871\r\n\r\n", 400},
      {"space in target", withHost("GET /a b HTTP/1.1"), 400},
      {"NUL in target", withHost(std::string("GET /\0 HTTP/1.1", 16)), 400},
      {"NUL in a field", withHost("GET / HTTP/1.1", std::string("X: a\0b\r\n", 8)), 400},
      {"field without colon", withHost("GET / HTTP/1.1", "Broken\r\n"), 400},
      {"bare line feeds", "GET / HTTP/1.1\nHost: 127.0.0.1:43871\n\n", 400},
      {"bad content length", withHost("POST / HTTP/1.1", "Content-Length: ten\r\n"), 400},
      {"two lengths", withHost("POST / HTTP/1.1", "Content-Length: 1\r\nContent-Length: 2\r\n"),
       400},
      // A body that goes where none is taken is not read, so its framing is never looked at.
      {"bad chunk", withHost("POST / HTTP/1.1", "Transfer-Encoding: chunked\r\n") + "zz\r\n", 405},
      {"length and chunked",
       withHost("POST / HTTP/1.1", "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n") +
           "0\r\n\r\n",
       400},
      {"unknown coding", withHost("POST / HTTP/1.1", "Transfer-Encoding: gzip\r\n"), 400},
      {"binary junk", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 15), 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Connection connection;
    ASSERT_TRUE(connection.send(c.request));
    expectRefused(connection, c.status);
  }
}

TEST_F(BadInputTest, OversizedHeadsAndBodies) {
  // One field with a value of 71,680 bytes. In manyFields below no line is longer than 11 bytes,
  // but the 8,000 of them add up to 86,890, so the two rows test a single long line and the sum of
  // short ones.
  const std::string longField = "X-Filler: " + std::string(70 * 1024, 'a') + "\r\n";
  std::string manyFields;
  for (int i = 0; i < 8000; ++i) manyFields += "X-" + std::to_string(i) + ": 1\r\n";
  std::string chunked;
  // 400 is hexadecimal for 1024, the size of each chunk, so this makes 80 KiB of body. The closing
  // chunk of size 0 is absent, so the expected answer cannot depend on reading the body to its
  // end.
  for (int i = 0; i < 80; ++i) chunked += "400\r\n" + std::string(1024, 'b') + "\r\n";
  const Case cases[] = {
      {"long target", withHost("GET /" + std::string(70 * 1024, 'a') + " HTTP/1.1"), 431},
      {"long field", withHost("GET / HTTP/1.1", longField), 431},
      {"many fields", withHost("GET / HTTP/1.1", manyFields), 431},
      {"declared body", withHost("POST /api/news HTTP/1.1", "Content-Length: 10000000\r\n"), 413},
      {"huge declared body",
       withHost("POST / HTTP/1.1", "Content-Length: 99999999999999999999999\r\n"), 0},
      {"chunked body", withHost("POST / HTTP/1.1", "Transfer-Encoding: chunked\r\n") + chunked,
       405},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Connection connection;
    connection.send(c.request);  // the host may close before it has read everything
    expectRefused(connection, c.status);
  }
}

TEST_F(BadInputTest, PathsOutsideTheTree) {
  // fetch() sends each target as written, with no normalising on the client's side, so the dot
  // segments and escapes reach the host. %252e decodes once to %2e, which must not be decoded
  // again into a dot.
  const std::string_view notFound[] = {
      "/../../../etc/passwd",
      "/%2e%2e/%2e%2e/etc/passwd",
      "/..%2f..%2fetc%2fpasswd",
      "/%2E%2E%5C%2E%2E%5Cwindows%5Cwin.ini",
      "/./gpt.png",
      "//etc/passwd",
      "/assets/gpt.png",
      "/proc/self/environ",
      "/main.cpp",
      "/%252e%252e/etc/passwd",
      "/gpt.png%2f",
  };
  for (std::string_view target : notFound) {
    SCOPED_TRACE(target);
    const auto answer = fetch(target);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->result_int(), 404u);
    EXPECT_EQ(answer->body(), "404 page not found\n");
  }
  // Escapes that are cut short, not hexadecimal or stand for NUL are expected to be refused as
  // malformed, not looked up and missed; so is the bare *.
  for (std::string_view target : {"/%00", "/gpt.png%00", "/news.html%00.png", "/%", "/%zz", "*"}) {
    SCOPED_TRACE(target);
    const auto answer = fetch(target);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->result_int(), 400u);
  }
}

TEST_F(BadInputTest, RandomBytes) {
  // The fixed seed gives the same junk on each run, so a failure can be repeated.
  std::mt19937 random(43871);
  for (int round = 0; round < 50; ++round) {
    std::string junk(1 + random() % 2048, '\0');
    for (char& c : junk) c = static_cast<char>(random());
    Connection connection;
    // The blank line ends whatever head the host sees, so it need not wait for more bytes. The
    // send may fail when the host closes early, so its result is not checked.
    connection.send(junk + "\r\n\r\n");
    const auto answer = connection.receive();
    if (answer) {
      EXPECT_GE(answer->result_int(), 400u);
      EXPECT_LT(answer->result_int(), 500u);
    }
  }
}

TEST_F(BadInputTest, ClientsThatLeaveEarly) {
  for (std::string_view partial : {"G", "GET / HTTP/1.1\r\nHost: 127.0",
                                   "POST / HTTP/1.1\r\n"
                                   "Host: 127.0.0.1:43871\r\nContent-Length: 100\r\n\r\nabc"}) {
    // The destructor closes it at the end of each round, with the request unfinished: in the third
    // case 3 of 100 body bytes were sent. The checks that follow are the fixture's, in TearDown.
    Connection connection;
    ASSERT_TRUE(connection.send(partial));
  }
  // Asking for a large file and closing without reading it.
  for (int i = 0; i < 20; ++i) {
    Connection connection;
    ASSERT_TRUE(connection.send(requestText("GET", "/")));
  }
}

}  // namespace
}  // namespace vz::testing
