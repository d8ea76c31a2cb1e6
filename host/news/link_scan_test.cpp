// The scanners against RE2 running the patterns they stand for.
#include "news/link_scan.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <re2/re2.h>

namespace vz::news {
namespace {

const RE2 kLinkTag("(?i)<link\\b[^>]*>");
const RE2 kHref("(?i)href\\s*=\\s*[\"']([^\"']+)[\"']");

// The outer group is needed because FindAndConsume reports only captured groups. Each call moves
// input past its match, so the matches come out left to right without overlaps.
std::vector<std::string_view> re2LinkTags(std::string_view body) {
  std::vector<std::string_view> tags;
  re2::StringPiece input(body.data(), body.size());
  re2::StringPiece match;
  while (RE2::FindAndConsume(&input, "((?i)<link\\b[^>]*>)", &match)) {
    tags.emplace_back(match.data(), match.size());
  }
  return tags;
}

std::optional<std::string_view> re2Href(std::string_view tag) {
  re2::StringPiece capture;
  if (!RE2::PartialMatch(re2::StringPiece(tag.data(), tag.size()), kHref, &capture))
    return std::nullopt;
  // The capture points into tag's own bytes, so the returned view stays valid as long as they do.
  return std::string_view(capture.data(), capture.size());
}

// Passes the whole text to findHref, not just the tags found in it, so href matching is also
// exercised on text outside any tag.
void expectSameAsRe2(std::string_view text) {
  EXPECT_EQ(findLinkTags(text), re2LinkTags(text)) << text;
  EXPECT_EQ(findHref(text), re2Href(text)) << text;
}

TEST(LinkScan, Table) {
  const char* cases[] = {
      "<link rel=alternate type='application/rss+xml' href='/feed/'>",
      "<LINK REL=\"ALTERNATE\" TYPE=\"APPLICATION/RSS+XML\" HREF=\"/FEED/\">",
      "<linkx href='a'><link-x href='b'><link\nhref='c'/><link>",
      "<lin\xE2\x84\xAA href='kelvin'><lin\xE2\x84\xAAx href='kelvin2'>",
      "<link href='a' <link href='b'>",
      "<link href=\"\" href='second'>",
      "<link href = \f\"x'y\" >",
      "<link href=>",
      "<link href='unclosed",
      "<atom:link href='/x' type='application/atom+xml'/>",
      "hrefhref='x' HrEf='y'",
      "<link",
      "",
  };
  for (const char* c : cases) expectSameAsRe2(c);
  // Also states the mixed-quote result outright, so this case does not rest on RE2 alone.
  EXPECT_EQ(findHref("<link href = 'a\"b'>"), std::optional<std::string_view>("a"));
}

TEST(LinkScan, RandomInputsAgreeWithRe2) {
  // Fragments of the two patterns, so that random joins often form matches and near misses,
  // including the Kelvin sign and a two-byte letter.
  static constexpr const char* kPieces[] = {"<link",   "<LINK", "<lin\xE2\x84\xAA",
                                            "href",    "HREF",  "=",
                                            " ",       "\n",    "'",
                                            "\"",      ">",     "<",
                                            "x",       "_",     "-",
                                            "rss+xml", "/",     "\xC3\xA9"};
  // With a fixed seed the standard defines this engine's sequence, so a failing round comes up
  // again on the next run.
  std::mt19937 rng(7);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    // Gives 0 to 23 pieces, so the empty text is tried as well.
    const int pieces = static_cast<int>(rng() % 24);
    for (int i = 0; i < pieces; ++i) text += kPieces[rng() % std::size(kPieces)];
    expectSameAsRe2(text);
    // EXPECT_EQ does not end the test, so without this return one fault could be reported for
    // thousands of rounds.
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace vz::news
