#include "http/connection_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace vz::http {
namespace {

class FakeConnection final : public Closable {
 public:
  bool closeSoon() override {
    ++closeRequests;
    return !dying;
  }
  int closeRequests = 0;
  bool dying = false;
};

TEST(ConnectionTable, PastTheCapTheLongestIdleIsClosedFirst) {
  ConnectionTable table(3);
  std::vector<FakeConnection> c(3);
  for (FakeConnection& connection : c) {
    ASSERT_TRUE(table.admit());
    table.markIdle(connection);
  }
  table.markIdle(c[0]);  // c[0] became idle again after an answer: c[1] is now the oldest
  ASSERT_TRUE(table.admit());
  EXPECT_EQ(c[0].closeRequests, 0);
  EXPECT_EQ(c[1].closeRequests, 1);
  ASSERT_TRUE(table.admit());
  EXPECT_EQ(c[2].closeRequests, 1);
  EXPECT_EQ(table.open(), 5u);  // the two asked to close are counted until they leave
  table.leave(c[1]);
  table.leave(c[2]);
  EXPECT_EQ(table.open(), 3u);
  table.leave(c[0]);
}

TEST(ConnectionTable, BusyConnectionsAreNeverClosedForRoom) {
  ConnectionTable table(2);
  FakeConnection busy;
  FakeConnection idle;
  ASSERT_TRUE(table.admit());
  ASSERT_TRUE(table.admit());
  table.markIdle(busy);
  table.markBusy(busy);
  table.markIdle(idle);
  EXPECT_TRUE(table.admit());
  EXPECT_EQ(idle.closeRequests, 1);
  EXPECT_FALSE(table.admit()) << "nothing idle is left to close";
  EXPECT_EQ(busy.closeRequests, 0);
  EXPECT_FALSE(table.closeOldestIdle());
  table.leave(busy);
  table.leave(idle);
  EXPECT_EQ(table.open(), 1u);
}

TEST(ConnectionTable, AConnectionAlreadyClosingIsPassedOver) {
  ConnectionTable table(1);
  FakeConnection dying;
  FakeConnection next;
  dying.dying = true;
  ASSERT_TRUE(table.admit());
  table.markIdle(dying);
  EXPECT_FALSE(table.admit());
  table.leave(dying);
  ASSERT_TRUE(table.admit());
  table.markIdle(next);
  EXPECT_TRUE(table.closeOldestIdle());
  EXPECT_EQ(next.closeRequests, 1);
  table.leave(next);
}

}  // namespace
}  // namespace vz::http
