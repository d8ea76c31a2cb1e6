/*
 * Checks the cleaning passes in three ways: fixed input and output pairs through clean(), random
 * strings compared with an RE2 pattern, and very long inputs that a quadratic scan would make
 * painfully slow.
 */
#include "news/clean.h"

#include <random>
#include <string>

#include <gtest/gtest.h>
#include <re2/re2.h>

namespace vz::news {
namespace {

TEST(Clean, Table) {
  const std::pair<std::string, std::string> cases[] = {
      {"<p>a</p>", "a"},
      {"a<br\n/>b", "a b"},
      {"a < b", "a < b"},  // no '>' after: stays
      {"x <y z", "x <y z"},
      {"a<b>c<d", "a c<d"},
      {"&lt;b&gt;", "<b>"},  // decoded after tags are gone
      {"&amp;amp;", "&amp;"},
      {"&copy &copy; &COPY", "\xC2\xA9 \xC2\xA9 \xC2\xA9"},
      {"&notin; &notit; &noti", "\xE2\x88\x89 \xC2\xACit; \xC2\xACi"},
      {"&ampx &unknown; & &;", "&x &unknown; & &;"},
      {"&NotEqualTilde; &fjlig;", "\xE2\x89\x82\xCC\xB8 fj"},
      {"&#65;&#x42;&#X43;&#68", "ABCD"},
      {"&#; &#x; &#xZ", "&#; &#x; &#xZ"},
      {"&#0;&#x110000;&#xD800;&#99999999999;", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"&#128;&#x9F;&#x81;", "\xE2\x82\xAC\xC5\xB8\xC2\x81"},
      {" \t\n&nbsp;\xE3\x80\x80 a \n b \xE2\x80\xA8", "a \n b"},
      {"\xC2\x85x\xC2\x85", "x"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(clean(in), out) << in;
}

// stripTags does what the tag pattern does in a regular-expression engine.
TEST(Clean, StripTagsAgreesWithRe2) {
  // (?s) changes only what '.' matches; [^>] takes line breaks by itself, as stripTags does.
  const RE2 tagPattern("(?s)<[^>]*>");
  static constexpr const char* kPieces[] = {"<",   ">",        "a",     " ", "\n",
                                            "<p>", "\xD7\x90", "&amp;", "</"};
  // The fixed seed gives the same strings on each run, so a failure can be repeated. Pieces are
  // whole characters, which keeps the text valid UTF-8 for RE2.
  std::mt19937 rng(11);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int pieces = static_cast<int>(rng() % 20);
    for (int i = 0; i < pieces; ++i) text += kPieces[rng() % std::size(kPieces)];
    std::string expected = text;
    RE2::GlobalReplace(&expected, tagPattern, " ");
    ASSERT_EQ(stripTags(text), expected) << text;
  }
}

TEST(Clean, LongInputsStayLinear) {
  // About four million '<' and no '>': the search for '>' must fail once, not once per '<'.
  const std::string manyOpen(4 << 20, '<');
  EXPECT_EQ(stripTags(manyOpen), manyOpen);
  std::string ampersands;
  // The name ends in 'X' where its ';' should be, so a long partial match fails 200,000 times.
  for (int i = 0; i < 200'000; ++i) ampersands += "&CounterClockwiseContourIntegralX";
  EXPECT_EQ(decodeHtmlReferences(ampersands), ampersands);
}

}  // namespace
}  // namespace vz::news
