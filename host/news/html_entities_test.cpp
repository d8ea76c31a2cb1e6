/*
 * Checks the longest-prefix lookup of named references, both matches and misses, and a name that
 * stands for two code points.
 */
#include "news/html_entities.h"

#include <gtest/gtest.h>

namespace vz::news {
namespace {

TEST(HtmlEntities, LongestMatch) {
  // "ampere" and "notit;" fall back to the legacy names "amp" and "not", while "hellip" has no
  // form without the semicolon and so matches nothing.
  const struct {
    const char* text;
    const char* name;  // nullptr when none
  } cases[] = {
      {"amp;", "amp;"},    {"amp", "amp"},
      {"ampere", "amp"},   {"notin;x", "notin;"},
      {"notit;", "not"},   {"nbsp", "nbsp"},
      {"hellip", nullptr}, {"hellip;", "hellip;"},
      {"zwnj;", "zwnj;"},  {"CounterClockwiseContourIntegral;", "CounterClockwiseContourIntegral;"},
      {"", nullptr},       {";", nullptr},
  };
  for (const auto& c : cases) {
    const NamedReference* r = longestNamedReference(c.text);
    if (c.name == nullptr) {
      EXPECT_EQ(r, nullptr) << c.text;
    } else {
      ASSERT_NE(r, nullptr) << c.text;
      EXPECT_EQ(r->name, c.name);
    }
  }
  const NamedReference* two = longestNamedReference("NotEqualTilde;");
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->first, U'\u2242');
  EXPECT_EQ(two->second, U'\u0338');
}

}  // namespace
}  // namespace vz::news
