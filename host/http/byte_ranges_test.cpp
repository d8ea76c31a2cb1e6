/*
 * Checks range selection through its public function, comparing both the kind of the result and
 * its parts. A table against ten bytes covers syntax and clamping, and separate tests cover the
 * limit on the number of ranges and empty content.
 */
#include "http/byte_ranges.h"

#include <gtest/gtest.h>

#include <string>

namespace vz::http {
namespace {

using Kind = RangeSelection::Kind;

// Parts written as "first-last,first-last" for compact tables.
std::string describe(const RangeSelection& s) {
  // Returns empty text when there are no parts, which holds for both the whole and the
  // unsatisfiable results. The kind therefore has to be compared as well.
  std::string out;
  for (const ByteRange& p : s.parts) {
    if (!out.empty()) out += ',';
    out += std::to_string(p.first) + "-" + std::to_string(p.last);
  }
  return out;
}

// One table row: the field value, the expected kind and the expected parts in the form describe
// writes.
struct Case {
  std::string_view field;
  Kind kind;
  std::string_view parts;
};

// With ten bytes the final position is 9, so clamped ends are easy to spot. The row "8-,0-1" pins
// that parts keep the order asked and are not sorted.
TEST(SelectRanges, AgainstTenBytes) {
  const Case cases[] = {
      // Satisfiable forms, clamped to the content.
      {"bytes=0-0", Kind::kParts, "0-0"},
      {"bytes=2-5", Kind::kParts, "2-5"},
      {"bytes=5-", Kind::kParts, "5-9"},
      {"bytes=5-100", Kind::kParts, "5-9"},
      {"bytes=-3", Kind::kParts, "7-9"},
      {"bytes=-30", Kind::kParts, "0-9"},
      {"bytes=0-1,4-5", Kind::kParts, "0-1,4-5"},
      {"bytes=8-,0-1", Kind::kParts, "8-9,0-1"},
      {"BYTES=1-2", Kind::kParts, "1-2"},
      {"bytes= 1-2 , ,3-4 ", Kind::kParts, "1-2,3-4"},
      {"bytes=0-1,20-30", Kind::kParts, "0-1"},
      {"bytes=0-99999999999999999999999", Kind::kParts, "0-9"},
      // Nothing overlaps the content.
      {"bytes=10-", Kind::kUnsatisfiable, ""},
      {"bytes=10-20", Kind::kUnsatisfiable, ""},
      {"bytes=-0", Kind::kUnsatisfiable, ""},
      {"bytes=99999999999999999999999-", Kind::kUnsatisfiable, ""},
      {"bytes=10-11,-0", Kind::kUnsatisfiable, ""},
      // Not a usable byte range: the whole content.
      {"", Kind::kWhole, ""},
      {"bytes", Kind::kWhole, ""},
      {"bytes=", Kind::kWhole, ""},
      {"bytes=,", Kind::kWhole, ""},
      {"items=0-1", Kind::kWhole, ""},
      {"bytes=5-2", Kind::kWhole, ""},
      {"bytes=a-b", Kind::kWhole, ""},
      {"bytes=1", Kind::kWhole, ""},
      {"bytes=-", Kind::kWhole, ""},
      {"bytes=--1", Kind::kWhole, ""},
      {"bytes=+1-2", Kind::kWhole, ""},
      {"bytes=0-1;2-3", Kind::kWhole, ""},
      {"bytes=0-1,x", Kind::kWhole, ""},
      {"bytes =0-1", Kind::kWhole, ""},
      // Overlapping ranges that would send more than the content.
      {"bytes=0-,0-", Kind::kWhole, ""},
      {"bytes=0-5,3-9", Kind::kWhole, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const RangeSelection s = selectRanges(c.field, 10);
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(describe(s), c.parts);
  }
}

// Uses single-byte ranges that do not overlap, 32 bytes in all against 1000, so the sum rule
// cannot interfere and the count alone decides.
TEST(SelectRanges, TooManyRangesGiveTheWholeContent) {
  std::string field = "bytes=";
  for (std::size_t i = 0; i < kMaxRanges; ++i)
    field += std::to_string(i) + "-" + std::to_string(i) + ",";
  // The field still ends in a comma here. The empty element after it is not counted, so exactly
  // the limit is accepted.
  EXPECT_EQ(selectRanges(field, 1000).parts.size(), kMaxRanges);
  // This range lies inside the content, so it is refused for being the 33rd and not for its
  // position.
  field += "999-999";
  EXPECT_EQ(selectRanges(field, 1000).kind, Kind::kWhole);
}

// Both forms are valid syntax, so the result is unsatisfiable and not the whole content. They take
// different paths in clamp: an open range starts at or past the length, and a suffix meets the
// zero-length check.
TEST(SelectRanges, EmptyContentSatisfiesNothing) {
  EXPECT_EQ(selectRanges("bytes=0-", 0).kind, Kind::kUnsatisfiable);
  EXPECT_EQ(selectRanges("bytes=-5", 0).kind, Kind::kUnsatisfiable);
}

}  // namespace
}  // namespace vz::http
