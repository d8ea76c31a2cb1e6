#include "http/connection_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace vz::http {
namespace {

using namespace std::chrono_literals;

class FakeConnection final : public Closable {
 public:
  bool closeSoon() override {
    ++closeRequests;
    return !dying;
  }
  int closeRequests = 0;
  bool dying = false;
};

const Clock::time_point t0 = Clock::now();

TEST(ConnectionTable, PastTheCapTheLongestWaitingIsClosedFirst) {
  ConnectionTable table(3, [] {});
  std::vector<FakeConnection> c(3);
  table.admit();
  table.enter(c[0], Phase::request, t0);  // new, no request yet
  table.admit();
  table.enter(c[1], Phase::idle, t0 + 1s);  // kept alive after an answer
  table.admit();
  table.enter(c[2], Phase::request, t0 + 2s);
  table.enter(c[0], Phase::idle, t0 + 3s);  // c[0] was answered: c[1] now waited longest
  ASSERT_TRUE(table.admit());
  EXPECT_EQ(c[1].closeRequests, 1);
  ASSERT_TRUE(table.admit());
  EXPECT_EQ(c[2].closeRequests, 1);
  EXPECT_EQ(c[0].closeRequests, 0);
  EXPECT_EQ(table.open(), 5u);  // the two asked to close are counted until they leave
  table.leave(c[1]);
  table.leave(c[2]);
  EXPECT_EQ(table.open(), 3u);
  table.leave(c[0]);
}

TEST(ConnectionTable, ConnectionsWithARequestInHandAreNeverClosedForRoom) {
  ConnectionTable table(4, [] {});
  std::vector<FakeConnection> busy(3);
  FakeConnection idle;
  const Phase phases[] = {Phase::body, Phase::answer, Phase::write};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(table.admit());
    table.enter(busy[i], phases[i], t0);
  }
  ASSERT_TRUE(table.admit());
  table.enter(idle, Phase::idle, t0 + 1s);
  EXPECT_TRUE(table.admit());
  EXPECT_EQ(idle.closeRequests, 1);
  EXPECT_FALSE(table.admit()) << "nothing waiting is left to close";
  EXPECT_FALSE(table.closeOldestIdle());
  for (FakeConnection& connection : busy) {
    EXPECT_EQ(connection.closeRequests, 0);
    table.leave(connection);
  }
  table.leave(idle);
  EXPECT_EQ(table.open(), 1u);
}

TEST(ConnectionTable, AConnectionAlreadyClosingIsPassedOver) {
  ConnectionTable table(1, [] {});
  FakeConnection dying;
  FakeConnection next;
  dying.dying = true;
  ASSERT_TRUE(table.admit());
  table.enter(dying, Phase::idle, t0);
  EXPECT_FALSE(table.admit());
  table.leave(dying);
  ASSERT_TRUE(table.admit());
  table.enter(next, Phase::request, t0);
  EXPECT_TRUE(table.closeOldestIdle());
  EXPECT_EQ(next.closeRequests, 1);
  table.leave(next);
}

TEST(ConnectionTable, EachPhaseIsClosedWhenItsLimitPasses) {
  struct Case {
    Phase phase;
    Clock::duration kept;    // still open this long after entering
    Clock::duration closed;  // closed this long after entering
  };
  const Case cases[] = {
      {Phase::request, 10s - 1ms, 10s}, {Phase::idle, 60s - 1ms, 60s},
      {Phase::body, 10s - 1ms, 10s},    {Phase::write, 60s - 1ms, 60s},
      {Phase::answer, 24h, 24h},  // never: the endpoint bounds its own work
  };
  for (const Case& c : cases) {
    ConnectionTable table(10, [] {});
    FakeConnection connection;
    table.admit();
    table.enter(connection, c.phase, t0);
    table.closeExpired(t0 + c.kept);
    EXPECT_EQ(connection.closeRequests, 0) << static_cast<int>(c.phase);
    table.closeExpired(t0 + c.closed);
    EXPECT_EQ(connection.closeRequests, c.phase == Phase::answer ? 0 : 1)
        << static_cast<int>(c.phase);
    table.closeExpired(t0 + c.closed + 1h);
    EXPECT_LE(connection.closeRequests, 1) << "asked once only";
    table.leave(connection);
  }
}

TEST(ConnectionTable, ANewPhaseStartsItsOwnLimit) {
  ConnectionTable table(10, [] {});
  FakeConnection connection;
  table.admit();
  table.enter(connection, Phase::idle, t0);
  table.enter(connection, Phase::request, t0 + 55s);  // the next request's first byte
  table.closeExpired(t0 + 60s);
  EXPECT_EQ(connection.closeRequests, 0);
  table.closeExpired(t0 + 65s);
  EXPECT_EQ(connection.closeRequests, 1);
  table.leave(connection);
}

// The sweep is woken only when a deadline comes before every other one, and is told the time of
// the earliest one left after each pass.
TEST(ConnectionTable, TheSweepIsWokenForAnEarlierDeadlineOnly) {
  int wakes = 0;
  ConnectionTable table(10, [&wakes] { ++wakes; });
  std::vector<FakeConnection> c(4);
  for (std::size_t i = 0; i < c.size(); ++i) table.admit();
  EXPECT_EQ(table.nextDeadline(), std::nullopt);

  table.enter(c[0], Phase::idle, t0);
  EXPECT_EQ(wakes, 1);
  EXPECT_EQ(table.nextDeadline(), t0 + 60s);
  table.enter(c[1], Phase::idle, t0 + 1s);
  EXPECT_EQ(wakes, 1) << "a later deadline needs no wake";
  table.enter(c[2], Phase::request, t0 + 2s);
  EXPECT_EQ(wakes, 2);
  EXPECT_EQ(table.nextDeadline(), t0 + 12s);
  table.enter(c[3], Phase::answer, t0 + 3s);
  EXPECT_EQ(wakes, 2);

  EXPECT_EQ(table.closeExpired(t0 + 12s), t0 + 60s);
  EXPECT_EQ(c[2].closeRequests, 1);
  EXPECT_EQ(table.closeExpired(t0 + 61s), std::nullopt);
  EXPECT_EQ(c[0].closeRequests + c[1].closeRequests, 2);
  EXPECT_EQ(c[3].closeRequests, 0);
  EXPECT_EQ(table.nextDeadline(), std::nullopt);

  table.enter(c[3], Phase::write, t0 + 70s);
  EXPECT_EQ(wakes, 3) << "with no deadline left, the next one wakes the sweep";
  EXPECT_EQ(table.nextDeadline(), t0 + 130s);
  for (FakeConnection& connection : c) table.leave(connection);
}

}  // namespace
}  // namespace vz::http
