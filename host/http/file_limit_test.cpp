/*
 * Checks the raised limit against the process's real one, and the connection cap on worked
 * numbers.
 */
#include "http/file_limit.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>

namespace vz::http {
namespace {

TEST(FileLimit, RaisedToTheHardLimit) {
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
  rlimit lowered = before;
  // Only the soft limit drops, to 256 at most; an unprivileged process could not raise a lowered
  // hard limit again.
  lowered.rlim_cur = std::min<rlim_t>(before.rlim_max, 256);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
  const std::size_t limit = raiseOpenFileLimit();
  rlimit after{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &after), 0);
  EXPECT_EQ(after.rlim_cur, before.rlim_max);
  EXPECT_EQ(limit, std::min<rlim_t>(after.rlim_cur, 1'048'576));
}

TEST(FileLimit, TheCapLeavesRoomForNewsCalls) {
  EXPECT_EQ(connectionCap(1024), 1024u - 64 - 128);
  EXPECT_EQ(connectionCap(256), 256u - 64 - 32);
  // The reserve would be 64 + 8 = 72, more than the whole table, so the floor of 16 applies.
  EXPECT_EQ(connectionCap(64), 16u);  // a tiny table still serves the page
}

}  // namespace
}  // namespace vz::http
