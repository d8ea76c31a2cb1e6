/*
 * Tests the check that stands before the router: hostAllowed judges a request by its target and
 * Host fields alone, and hostGuard either answers 403 itself or hands the request to the router.
 * The first test runs a table of targets and fields through the decision. The second builds a
 * router with one counting endpoint, so a refusal can be told from a call that reached a handler.
 */
#include "http/host_guard.h"

#include "http/test_request.h"

#include <gtest/gtest.h>

#include <string>

namespace vz::http {
namespace {

using beast_http::field;
using beast_http::verb;

constexpr Asset kTree[] = {{"index.html", "home"}};

struct Case {
  std::string_view target;
  // An initializer_list only refers to its pairs, so each Case is built in place in the table,
  // which keeps them alive for the loop.
  std::initializer_list<std::pair<std::string_view, std::string_view>> fields;
  bool allowed;
};

TEST(HostGuard, AcceptsOnlyTheExactListenAddress) {
  const Case cases[] = {
      {"/", {{"Host", "127.0.0.1:43871"}}, true},
      {"/", {{"Host", "localhost:43871"}}, false},
      {"/", {{"Host", "127.0.0.1"}}, false},
      {"/", {{"Host", "127.0.0.1:43872"}}, false},
      {"/", {{"Host", "127.0.0.1:043871"}}, false},
      {"/", {{"Host", "127.0.0.1.:43871"}}, false},
      {"/", {{"Host", "LOCALHOST:43871"}}, false},
      {"/", {{"Host", "[::1]:43871"}}, false},
      {"/", {{"Host", "evil.example"}}, false},
      {"/", {{"Host", ""}}, false},
      {"/", {}, false},
      {"/", {{"Host", "127.0.0.1:43871"}, {"Host", "127.0.0.1:43871"}}, false},
      {"/", {{"Host", "127.0.0.1:43871"}, {"Host", "evil.example"}}, false},
      {"/", {{"X-Forwarded-Host", "127.0.0.1:43871"}}, false},
      // An absolute-form target names the host itself; the Host field does not count then.
      {"http://127.0.0.1:43871/", {{"Host", "evil.example"}}, true},
      {"http://127.0.0.1:43871/api/news?id=kore", {}, true},
      {"http://localhost:43871/", {{"Host", "127.0.0.1:43871"}}, false},
      {"http://127.0.0.1/", {{"Host", "127.0.0.1:43871"}}, false},
      {"http://x@127.0.0.1:43871/", {{"Host", "127.0.0.1:43871"}}, false},
      {"HTTP://127.0.0.1:43871/", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " fields: " + std::to_string(c.fields.size()));
    EXPECT_EQ(hostAllowed(makeRequest(verb::get, c.target, c.fields)), c.allowed);
  }
}

TEST(HostGuard, RefusalIsTheSameForEveryPath) {
  int newsCalls = 0;
  const Router router(kTree, {{"/api/news", [&](const Call&) {
                                 ++newsCalls;
                                 return jsonAnswer(200, "[]\n");
                               }}});
  // Left to the router, these paths would get different answers, such as 301 for "/index.html" and
  // 400 for "/%zz"; one 403 for all shows that the guard decides before any routing.
  for (std::string_view target : {"/", "/api/news?id=kore", "/nothing", "/index.html", "/%zz"}) {
    SCOPED_TRACE(target);
    const Answer a =
        hostGuard(makeRequest(verb::get, target, {{"Host", "localhost:43871"}}), router);
    EXPECT_EQ(a.head.result_int(), 403u);
    EXPECT_EQ(bodyBytes(a), "invalid host\n");
    EXPECT_EQ(a.head[field::content_type], "text/plain; charset=utf-8");
    EXPECT_EQ(a.head["X-Content-Type-Options"], "nosniff");
  }
  EXPECT_EQ(newsCalls, 0);
  // No fields are given, so this relies on makeRequest's defaults naming an accepted host; an
  // explicitly empty list is refused in the table above.
  const Answer passed = hostGuard(makeRequest(verb::get, "/api/news?id=kore"), router);
  EXPECT_EQ(passed.head.result_int(), 200u);
  EXPECT_EQ(newsCalls, 1);
}

}  // namespace
}  // namespace vz::http
