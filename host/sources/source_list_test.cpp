/*
 * Pins down the list's rules without touching a disk: which addresses and titles pass, how ids are
 * handed out, and which file texts are taken back. The address and title checks are called by
 * themselves, because the list's add leaves them to its caller. The test of changes is one running
 * story: each step works on the list the steps before it left, so its lines cannot be moved
 * freely.
 */
#include "sources/source_list.h"

#include <gtest/gtest.h>

#include <string>

namespace vz::sources {
namespace {

TEST(SourceList, AddressRules) {
  const struct {
    std::string address;
    Problem problem;
  } cases[] = {
      {"https://news.example/feed", Problem::none},
      {"http://192.168.1.5:8080/rss?x=1", Problem::none},
      {"HTTPS://News.Example", Problem::none},
      {"news.example/feed", Problem::notUrl},
      {"not a url", Problem::notUrl},
      {"", Problem::notUrl},
      {"https://", Problem::notUrl},
      {"http:/news.example", Problem::notUrl},
      {"javascript:alert(1)", Problem::scheme},
      {"file:///etc/passwd", Problem::scheme},
      {"ftp://news.example/feed", Problem::scheme},
      {"https://news.example/" + std::string(2048 - 21, 'a'), Problem::none},
      {"https://news.example/" + std::string(2048 - 20, 'a'), Problem::tooLong},
      {"https://news.example/" + std::string(3000, 'a'), Problem::tooLong},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(addressProblem(c.address), c.problem) << c.address.substr(0, 40);
  }
}

// The bound counts bytes, not letters: a Hebrew letter takes two bytes in UTF-8, so 100 of them
// already fill the 200.
TEST(SourceList, TitlesAreTrimmedAndBounded) {
  EXPECT_EQ(cleanTitle("  חדשות הבית \n"), "חדשות הבית");
  EXPECT_EQ(cleanTitle(std::string(200, 'x')), std::string(200, 'x'));
  EXPECT_FALSE(cleanTitle(std::string(201, 'x')));
  EXPECT_FALSE(cleanTitle(" \t "));
}

TEST(SourceList, ChangesKeepIdsUniqueAndRefuseWhatDoesNotFit) {
  SourceList list;
  UserSource a, b;
  ASSERT_EQ(list.add("A", "https://a.example/feed", false, &a), Problem::none);
  ASSERT_EQ(list.add("B", "http://10.0.0.2/rss", true, &b), Problem::none);
  EXPECT_EQ(a.id, "u1");
  EXPECT_EQ(b.id, "u2");
  // A refused add must not use up a number: the next one that succeeds, C below, gets u3. The null
  // pointer is for callers that do not need the new id.
  EXPECT_EQ(list.add("A again", "https://a.example/feed", false, nullptr), Problem::duplicate);
  EXPECT_EQ(list.rename("u1", "  אלף "), Problem::none);
  EXPECT_EQ(list.find("u1")->title, "אלף");
  EXPECT_EQ(list.rename("u1", ""), Problem::badTitle);
  EXPECT_EQ(list.rename("u9", "x"), Problem::unknown);
  EXPECT_EQ(list.reorder({"u2"}), Problem::badOrder);
  // Two ids, both known, so neither a count nor a lookup would notice; only the repeat is wrong.
  // The next line has the right count and no repeat, but a foreign id.
  EXPECT_EQ(list.reorder({"u2", "u2"}), Problem::badOrder);
  EXPECT_EQ(list.reorder({"u2", "u9"}), Problem::badOrder);
  ASSERT_EQ(list.reorder({"u2", "u1"}), Problem::none);
  EXPECT_EQ(list.sources().front().id, "u2");
  ASSERT_EQ(list.remove("u2"), Problem::none);
  EXPECT_EQ(list.remove("u2"), Problem::unknown);
  // A removed source's id is never given again: the channel page keeps a copy under it.
  UserSource c;
  ASSERT_EQ(list.add("C", "https://c.example/", false, &c), Problem::none);
  EXPECT_EQ(c.id, "u3");
}

TEST(SourceList, AtMostTwoHundred) {
  SourceList list;
  for (std::size_t i = 0; i < kMaxSources; ++i) {
    ASSERT_EQ(list.add("s", "https://s.example/" + std::to_string(i), false, nullptr),
              Problem::none);
  }
  // This address is new to the list, so the count alone can be the reason.
  EXPECT_EQ(list.add("s", "https://s.example/last", false, nullptr), Problem::tooMany);
}

TEST(SourceList, FileRoundTripAndBrokenFiles) {
  SourceList list;
  // The quotes in the title must be escaped in the file and come back unchanged.
  list.add("חדשות \"מרכז\"", "https://a.example/feed", false, nullptr);
  list.add("NAS", "http://192.168.1.5:8080/rss", true, nullptr);
  list.remove("u1");
  const std::string text = list.toFile();
  const std::optional<SourceList> back = SourceList::fromFile(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->sources(), list.sources());
  // Comparing the sources does not show the next number, which is 3 here although only u2 is left;
  // comparing the whole text does.
  EXPECT_EQ(back->toFile(), text);

  // Each text is meant to fail for a single reason. The one with the repeated id, for instance,
  // has next at 3 and two different addresses, so nothing else in it breaks a rule.
  const char* broken[] = {
      "",
      "{",
      "[]",
      "{\"version\":2,\"next\":1,\"sources\":[]}",
      "{\"version\":1,\"sources\":[]}",
      "{\"version\":1,\"next\":2,\"sources\":{}}",
      // an id at or past next, a repeated id, a bad address, a missing member, an untrimmed title
      "{\"version\":1,\"next\":2,\"sources\":[{\"id\":\"u2\",\"title\":\"t\",\"address\":"
      "\"https://a.example\",\"inside\":false}]}",
      "{\"version\":1,\"next\":3,\"sources\":[{\"id\":\"u1\",\"title\":\"t\",\"address\":"
      "\"https://a.example\",\"inside\":false},{\"id\":\"u1\",\"title\":\"t\",\"address\":"
      "\"https://b.example\",\"inside\":false}]}",
      "{\"version\":1,\"next\":2,\"sources\":[{\"id\":\"u1\",\"title\":\"t\",\"address\":"
      "\"javascript:x\",\"inside\":false}]}",
      "{\"version\":1,\"next\":2,\"sources\":[{\"id\":\"u1\",\"title\":\"t\",\"address\":"
      "\"https://a.example\"}]}",
      "{\"version\":1,\"next\":2,\"sources\":[{\"id\":\"u1\",\"title\":\" t\",\"address\":"
      "\"https://a.example\",\"inside\":false}]}",
  };
  for (const char* b : broken) EXPECT_FALSE(SourceList::fromFile(b)) << b;
}

}  // namespace
}  // namespace vz::sources
