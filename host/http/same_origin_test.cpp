/*
 * Tests the origin check with a table of field combinations, then the refusal's status, type and
 * body. Each row stands for one request, and the fields it lists are shown if the row fails.
 */
#include "http/same_origin.h"

#include "http/test_request.h"

#include <gtest/gtest.h>

namespace vz::http {
namespace {

using beast_http::verb;

TEST(SameOrigin, OnlyTheAppsOwnOriginAndNoCrossSiteRequestPass) {
  struct Case {
    std::initializer_list<std::pair<std::string_view, std::string_view>> fields;
    bool allowed;
  };
  const Case cases[] = {
      {{}, true},
      {{{"Origin", "http://127.0.0.1:43871"}}, true},
      {{{"Sec-Fetch-Site", "same-origin"}}, true},
      {{{"Sec-Fetch-Site", "none"}}, true},
      {{{"Origin", "http://127.0.0.1:43871"}, {"Sec-Fetch-Site", "same-origin"}}, true},
      {{{"Sec-Fetch-Site", "cross-site"}}, false},
      {{{"Sec-Fetch-Site", "Cross-Site"}}, false},
      {{{"Origin", "http://127.0.0.1:43871"}, {"Sec-Fetch-Site", "cross-site"}}, false},
      {{{"Sec-Fetch-Site", "same-origin"}, {"Sec-Fetch-Site", "cross-site"}}, false},
      {{{"Origin", "null"}}, false},
      {{{"Origin", ""}}, false},
      {{{"Origin", "https://evil.example"}}, false},
      {{{"Origin", "http://127.0.0.1:43872"}}, false},
      {{{"Origin", "http://localhost:43871"}}, false},
      {{{"Origin", "http://127.0.0.1:43871/"}}, false},
      {{{"Origin", "HTTP://127.0.0.1:43871"}}, false},
      {{{"Origin", "http://127.0.0.1:43871"}, {"Origin", "http://127.0.0.1:43871"}}, false},
  };
  for (const Case& c : cases) {
    Request req = makeRequest(verb::get, "/api/news?id=kore", c.fields);
    // Spells out the row's fields for the failure message, since the target is the same for all
    // rows.
    std::string shown;
    for (const auto& [name, value] : c.fields)
      shown += std::string(name) + ": " + std::string(value) + "; ";
    EXPECT_EQ(sameOrigin(req), c.allowed) << shown;
  }
}

TEST(SameOrigin, TheRefusalIsAPlain403) {
  const Answer answer = crossOriginRefusal();
  EXPECT_EQ(answer.head.result_int(), 403u);
  EXPECT_EQ(answer.head[beast_http::field::content_type], "text/plain; charset=utf-8");
  // The body is compared whole, including the final newline.
  EXPECT_EQ(bodyBytes(answer), "cross-origin request refused\n");
}

}  // namespace
}  // namespace vz::http
