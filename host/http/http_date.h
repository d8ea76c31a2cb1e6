// The Date field value of answers (RFC 9110 section 5.6.7, IMF-fixdate).
#pragma once

#include <chrono>
#include <string>

namespace vz::http {

// `when` as "Sun, 06 Nov 1994 08:49:37 GMT".
std::string formatHttpDate(std::chrono::system_clock::time_point when);

// The current time in that form; formatted at most once a second per thread.
const std::string& httpDate();

}  // namespace vz::http
