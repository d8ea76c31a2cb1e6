/*
 * Drives a real router over two small files and two recording endpoints, one matching its exact
 * path only and one also taking the paths below it. The handlers write down what they were given,
 * so the tests can check the dispatch and the values passed, as well as the answer that comes
 * back. An empty record shows that no handler ran.
 */
#include "http/router.h"

#include "http/test_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vz::http {
namespace {

using beast_http::field;
using beast_http::verb;

constexpr Asset kTree[] = {{"index.html", "home"}, {"news.html", "channel"}};

class RouterTest : public ::testing::Test {
 protected:
  // Both records are declared before router_, whose handlers write to them through `this`, so they
  // are built before it and destroyed after it.
  std::vector<std::string> queries_;
  std::vector<std::string> below_;  // "<method> <below>|<body>" for each call of /api/list
  Router router_{kTree,
                 {{"/api/news",
                   [this](const Call& call) {
                     // Copied, because the view points into the request, which in these tests is
                     // often a temporary.
                     queries_.emplace_back(call.query);
                     return jsonAnswer(502, "{\"error\":\"feed unavailable\"}\n");
                   }},
                  {"/api/list",
                   [this](const Call& call) {
                     below_.push_back(std::string(call.req.method_string()) + " " +
                                      std::string(call.below) + "|" + call.req.body());
                     return jsonAnswer(200, "[]\n");
                   },
                   true, true}}};
};

TEST_F(RouterTest, NewsPathExactlyWithAnyMethodAndQuery) {
  for (verb method : {verb::get, verb::post, verb::head, verb::delete_}) {
    const Answer a = router_.route(makeRequest(method, "/api/news?id=kore&id=x"));
    // 502 is the handler's own status, so seeing it shows that the router passes an endpoint's
    // answer through, errors included.
    EXPECT_EQ(a.head.result_int(), 502u);
    EXPECT_EQ(a.head[field::content_type], "application/json");
    EXPECT_EQ(a.head[field::cache_control], "no-store");
    EXPECT_EQ(bodyBytes(a), "{\"error\":\"feed unavailable\"}\n");
  }
  router_.route(makeRequest(verb::get, "/api/news"));
  // The path is decoded before matching but the query is passed raw: "%6E" becomes 'n', while
  // "id=%41" arrives unchanged.
  router_.route(makeRequest(verb::get, "/api/%6Eews?id=%41"));
  router_.route(makeRequest(verb::get, "http://127.0.0.1:43871/api/news?id=gizra"));
  // The first four entries come from the loop, one for each method.
  EXPECT_EQ(queries_, (std::vector<std::string>{"id=kore&id=x", "id=kore&id=x", "id=kore&id=x",
                                                "id=kore&id=x", "", "id=%41", "id=gizra"}));
}

TEST_F(RouterTest, OtherPathsGoToTheFiles) {
  // "/api/news" does not ask for the paths below it, so even a trailing '/' sends the request to
  // the files, where no name matches. Matching is also case-sensitive.
  for (std::string_view target : {"/api/news/", "/api/newsx", "/api", "/API/NEWS", "/api/news/."}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(router_.route(makeRequest(verb::get, target)).head.result_int(), 404u);
  }
  EXPECT_EQ(bodyBytes(router_.route(makeRequest(verb::get, "/%6Eews.html"))), "channel");
  EXPECT_EQ(bodyBytes(router_.route(makeRequest(verb::get, "/?id=1"))), "home");
  // The redirect for "/index.html" is chosen by the decoded path, so an escaped letter does not
  // avoid it.
  EXPECT_EQ(router_.route(makeRequest(verb::get, "/%69ndex.html")).head.result_int(), 301u);
  EXPECT_TRUE(queries_.empty());
}

TEST_F(RouterTest, AnEndpointWithBelowAnswersItsPathAndThePathsUnderIt) {
  Request post = makeRequest(verb::post, "/api/list?x=1");
  post.body() = "{}";
  router_.route(post);
  // "%31" decodes to '1', so the handler sees "u1".
  router_.route(makeRequest(verb::delete_, "/api/list/u%31"));
  router_.route(makeRequest(verb::put, "/api/list/a/b"));
  // One character too many and one too few: neither may count as the endpoint's path.
  for (std::string_view target : {"/api/listx", "/api/lis"}) {
    SCOPED_TRACE(target);
    EXPECT_NE(router_.route(makeRequest(verb::get, target)).head.result_int(), 200u);
  }
  // The first entry has nothing between the space and '|', because `below` is empty for the
  // endpoint's own path.
  EXPECT_EQ(below_, (std::vector<std::string>{"POST |{}", "DELETE u1|", "PUT a/b|"}));
}

TEST_F(RouterTest, OnlyAnEndpointThatTakesABodyGetsOneRead) {
  struct Case {
    std::string_view target;
    bool takesBody;
  };
  // The rows cover the exact path, paths below it, an escaped letter in the endpoint's name, an
  // endpoint that takes no body, plain files, and targets that cannot be decoded, for which the
  // answer is false and not an error.
  for (const Case& c :
       {Case{"/api/list", true}, Case{"/api/list/a%2Fb?x=1", true}, Case{"/api/%6Cist/7", true},
        Case{"/api/news", false}, Case{"/api/listx", false}, Case{"/", false},
        Case{"/news.html", false}, Case{"/%zz", false}, Case{"*", false}}) {
    EXPECT_EQ(router_.takesBody(makeRequest(verb::post, c.target)), c.takesBody) << c.target;
  }
  EXPECT_TRUE(below_.empty()) << "asking calls no endpoint";
}

TEST_F(RouterTest, UndecodablePathsAreBadRequests) {
  // "*" and "host:port" fail because they do not start with '/'; the others hold a NUL or a broken
  // escape.
  for (std::string_view target :
       {"*", "127.0.0.1:43871", "/%00", "/news.html%00.png", "/%", "/%g1"}) {
    SCOPED_TRACE(target);
    const Answer a = router_.route(makeRequest(verb::get, target));
    EXPECT_EQ(a.head.result_int(), 400u);
    EXPECT_EQ(a.head[field::content_type], "text/plain; charset=utf-8");
  }
}

}  // namespace
}  // namespace vz::http
