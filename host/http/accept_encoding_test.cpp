/*
 * Runs the negotiation over a table of field values, each paired with the expected decision. The
 * rows cover letter case, spacing, wildcards, refusals, ties with identity and malformed weights.
 */
#include "http/accept_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace vz::http {
namespace {

TEST(AcceptEncodingTest, ChoosesGzipWhenAcceptedAndIdentityIsNotPreferred) {
  // The last row shows that other codings do not compete: deflate has weight 1000, yet gzip wins
  // with 1, since it is above 0 and identity is unnamed. A tie with identity also goes to gzip.
  const std::pair<std::string_view, bool> cases[] = {
      {"gzip", true},
      {"gzip, deflate, br", true},
      {"GZIP", true},
      {"x-gzip", true},
      {"br, gzip;q=0.5", true},
      {" gzip ; q=1.000 ", true},
      {"gzip;Q=0.001", true},
      {"*", true},
      {"*;q=0.3", true},
      {"*;q=0.3, identity;q=0.1", true},
      {"", false},
      {"identity", false},
      {"br, deflate", false},
      {"gzip;q=0", false},
      {"gzip;q=0.000", false},
      {"gzip;q=0, *", false},  // an explicit refusal beats the wildcard
      {"*;q=0", false},
      {"gzip;q=0.5, identity;q=0.8", false},
      {"gzip;q=0.5, identity;q=0.5", true},
      {"gzip;q=0.5, identity;q=0", true},
      {"gzip;q=2", false},  // not a weight: the member counts as absent
      {"gzip;q=1.5", false},
      {"gzip;q=0.1234", false},
      {"gzip;q=", false},
      {"gzip;q=abc", false},
      {"gzip;level", false},
      {"gzip;level=9", true},  // other parameters are ignored
      {",,gzip,,", true},
      {"gzipped", false},
      {"deflate;q=1, gzip;q=0.001, *;q=0", true},
  };
  for (const auto& [values, gzip] : cases) {
    // Puts the field value in the failure message, which otherwise would not tell which row
    // failed.
    SCOPED_TRACE(std::string(values));
    EXPECT_EQ(acceptsGzip(values), gzip);
  }
}

}  // namespace
}  // namespace vz::http
