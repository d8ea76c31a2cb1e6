/*
 * Formats a time point as the GMT text of a Date field and keeps the latest text per thread, so
 * that each call reads the clock but formats only when the second has changed.
 */
#include "http/http_date.h"

#include <cstdio>

namespace vz::http {
namespace {

// Indexed by weekday::c_encoding(), which counts from Sunday as 0.
constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string formatHttpDate(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const auto second = floor<seconds>(when);
  // floor rounds towards the past, so the time of day stays non-negative before 1970 too.
  const auto day = floor<days>(second);
  const year_month_day date(day);
  const hh_mm_ss time(second - day);
  char text[32];
  std::snprintf(text, sizeof text, "%s, %02u %s %04d %02d:%02d:%02d GMT",
                kWeekdays[weekday(day).c_encoding()], static_cast<unsigned>(date.day()),
                kMonths[static_cast<unsigned>(date.month()) - 1], static_cast<int>(date.year()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

const std::string& httpDate() {
  thread_local std::chrono::sys_seconds cachedSecond{};
  thread_local std::string cached;
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  // The empty check makes a thread's first call format even if the clock reads the epoch,
  // cachedSecond's initial value.
  if (cached.empty() || now != cachedSecond) {
    cachedSecond = now;
    cached = formatHttpDate(now);
  }
  return cached;
}

}  // namespace vz::http
