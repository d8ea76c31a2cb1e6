/*
 * Pins formatHttpDate to exact strings for a sample date, a leap day and the epoch.
 */
#include "http/http_date.h"

#include <gtest/gtest.h>

namespace vz::http {
namespace {

TEST(HttpDate, ImfFixdate) {
  using namespace std::chrono;
  EXPECT_EQ(formatHttpDate(sys_days{1994y / November / 6} + 8h + 49min + 37s),
            "Sun, 06 Nov 1994 08:49:37 GMT");
  // The 900 ms are dropped; rounding up would move the date to 1 March.
  EXPECT_EQ(formatHttpDate(sys_days{2024y / February / 29} + 23h + 59min + 59s + 900ms),
            "Thu, 29 Feb 2024 23:59:59 GMT");
  EXPECT_EQ(formatHttpDate(sys_days{1970y / January / 1}), "Thu, 01 Jan 1970 00:00:00 GMT");
}

}  // namespace
}  // namespace vz::http
