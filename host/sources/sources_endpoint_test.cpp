/*
 * Checks two decisions of the sources endpoint without a running host: which fixed sources count
 * as configured, and which requests pass as changes from the app's own page. Both tests call the
 * free functions directly, on a source table built in place and on requests made by
 * http::makeRequest, so neither a store nor a listener is involved.
 */
#include "sources/sources_endpoint.h"

#include "http/test_request.h"

#include <gtest/gtest.h>

namespace vz::sources {
namespace {

using http::beast_http::verb;

TEST(SourcesEndpoint, OnlyFixedSourcesWithARealOriginAreListed) {
  // Names under .example count as placeholders whatever their case and even with a trailing dot,
  // so EMESS.EXAMPLE. is left out like kore.example; cat.example.org stays, because its last label
  // is org.
  const news::SourceTable table = news::makeSourceTable(
      {"https://kore.example", "http://127.0.0.1:47812", "https://news.hm.co.il",
       "https://EMESS.EXAMPLE.", "https://cat.example.org"});
  EXPECT_EQ(configuredFixedSources(table), (std::vector<std::string>{"gizra", "hm", "cat"}));
}

TEST(SourcesEndpoint, AChangeMustComeFromTheAppsOwnPage) {
  // Each rejected row departs from an accepted one in a single respect, so a failing row points to
  // the check that broke.
  const struct {
    const char* what;
    std::initializer_list<std::pair<std::string_view, std::string_view>> fields;
    bool allowed;
  } cases[] = {
      {"own page",
       {{"Origin", "http://127.0.0.1:43871"}, {"Content-Type", "application/json"}},
       true},
      {"with a charset",
       {{"Origin", "http://127.0.0.1:43871"}, {"Content-Type", "Application/JSON; charset=utf-8"}},
       true},
      {"same-origin metadata",
       {{"Origin", "http://127.0.0.1:43871"},
        {"Content-Type", "application/json"},
        {"Sec-Fetch-Site", "same-origin"}},
       true},
      {"cross-site metadata",
       {{"Origin", "http://127.0.0.1:43871"},
        {"Content-Type", "application/json"},
        {"Sec-Fetch-Site", "cross-site"}},
       false},
      {"no Origin", {{"Content-Type", "application/json"}}, false},
      {"two Origins",
       {{"Origin", "http://127.0.0.1:43871"},
        {"Origin", "http://127.0.0.1:43871"},
        {"Content-Type", "application/json"}},
       false},
      {"text/plain", {{"Origin", "http://127.0.0.1:43871"}, {"Content-Type", "text/plain"}}, false},
      {"a JSON-like type",
       {{"Origin", "http://127.0.0.1:43871"}, {"Content-Type", "application/jsonx"}},
       false},
      {"localhost origin",
       {{"Origin", "http://localhost:43871"}, {"Content-Type", "application/json"}},
       false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ownPageChange(http::makeRequest(verb::post, "/api/sources", c.fields)), c.allowed)
        << c.what;
  }
}

}  // namespace
}  // namespace vz::sources
