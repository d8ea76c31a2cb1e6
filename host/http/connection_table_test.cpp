/*
 * Drives ConnectionTable directly, with no sockets, threads or sleeping: fake connections count
 * the close requests they get, and the tests hand in the clock's time themselves. A fake asked to
 * close stays in the table's count until the test calls leave(), just as a real connection does
 * until it has closed. The tests cover who gives up its place past the cap, the limit on slow
 * answers, the report of a drained flood, and the phase deadlines with the wake calls that
 * announce them.
 */
#include "http/connection_table.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vz::http {
namespace {

using namespace std::chrono_literals;

// Counts a close request even when it refuses it, so a test can see that the connection was asked.
// It touches only its own fields, because the table calls it with its mutex held.
class FakeConnection final : public Closable {
 public:
  bool closeSoon() override {
    ++closeRequests;
    return !dying;
  }
  int closeRequests = 0;
  bool dying = false;
};

// Deadlines are offsets from this one instant, so the results don't depend on how long a test
// takes to run.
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
  // Entering a new phase moves c[0] from the request list to the back of the idle list. The fronts
  // are then c[1] at 1 s and c[2] at 2 s, so c[1] goes first; after it c[2] at 2 s is older than
  // c[0] at 3 s.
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

// Waiting connections make room first; then the body reader or answer taker that has gone longest
// without progress; a connection whose answer is being made never.
TEST(ConnectionTable, RoomComesFromWaitingConnectionsThenFromTheLongestStalled) {
  ConnectionTable table(5, [] {});
  FakeConnection body, answer, write, linger, idle;
  // The writer and the body reader enter first and so are the oldest, which shows that the waiting
  // phases are emptied before age is compared across the rest.
  const std::pair<FakeConnection*, Phase> entered[] = {{&write, Phase::write},
                                                       {&body, Phase::body},
                                                       {&answer, Phase::answer},
                                                       {&linger, Phase::linger},
                                                       {&idle, Phase::idle}};
  Clock::time_point at = t0;
  for (const auto& [connection, phase] : entered) {
    ASSERT_TRUE(table.admit());
    table.enter(*connection, phase, at);
    at += 1s;
  }
  EXPECT_TRUE(table.admit());
  EXPECT_EQ(linger.closeRequests, 1);
  EXPECT_TRUE(table.admit());
  EXPECT_EQ(idle.closeRequests, 1);
  EXPECT_EQ(write.closeRequests + body.closeRequests, 0) << "none was closed while one waited";
  EXPECT_TRUE(table.makeRoom());
  EXPECT_EQ(write.closeRequests, 1);
  // Without this the body's time would still be 1 s; entering the same phase again unlinks it and
  // puts it back with a fresh time.
  table.enter(body, Phase::body, at);  // progress: its time starts again
  EXPECT_TRUE(table.admit());
  EXPECT_EQ(body.closeRequests, 1);
  EXPECT_FALSE(table.admit()) << "only the answer being made is left";
  EXPECT_FALSE(table.makeRoom());
  EXPECT_EQ(answer.closeRequests, 0);
  for (FakeConnection* connection : {&body, &answer, &write, &linger, &idle})
    table.leave(*connection);
  // Five connections entered and three more were admitted without entering; the refused one was
  // never counted. Eight less the five that left is three.
  EXPECT_EQ(table.open(), 3u);
}

TEST(ConnectionTable, AtMostEightSlowAnswersAtOnce) {
  ConnectionTable table(100, [] {});
  for (std::size_t i = 0; i < kSlowAnswers; ++i) EXPECT_TRUE(table.startSlowAnswer()) << i;
  EXPECT_FALSE(table.startSlowAnswer());
  table.endSlowAnswer();
  EXPECT_TRUE(table.startSlowAnswer());
  EXPECT_FALSE(table.startSlowAnswer());
}

// The owner hears once per flood, when it has drained to an eighth of its peak.
TEST(ConnectionTable, ADrainedFloodIsReportedOnce) {
  int drains = 0;
  ConnectionTable table(
      10000, [] {}, [&drains] { ++drains; });
  // 512 connections, so the report is due when 64 are left. They never enter a phase: leave() on
  // an unlisted connection only lowers the count. The first loop stops at 65, one short of the
  // report.
  std::vector<FakeConnection> c(2 * kFlood);
  for (std::size_t i = 0; i < c.size(); ++i) ASSERT_TRUE(table.admit());
  std::size_t open = c.size();
  while (open > c.size() / 8 + 1) table.leave(c[--open]);
  EXPECT_EQ(drains, 0);
  table.leave(c[--open]);
  EXPECT_EQ(drains, 1);
  while (open > 0) table.leave(c[--open]);
  EXPECT_EQ(drains, 1);

  // The report reset the peak to 64, so these 255 make a new peak of 255, one below kFlood.
  for (std::size_t i = 0; i < kFlood - 1; ++i) ASSERT_TRUE(table.admit());
  for (std::size_t i = 0; i < kFlood - 1; ++i) table.leave(c[i]);
  EXPECT_EQ(drains, 1) << "fewer than a flood's worth";
}

TEST(ConnectionTable, AConnectionAlreadyClosingIsPassedOver) {
  ConnectionTable table(1, [] {});
  FakeConnection dying;
  FakeConnection next;
  dying.dying = true;
  ASSERT_TRUE(table.admit());
  table.enter(dying, Phase::idle, t0);
  // The dying connection is taken off its list and refuses, which leaves no other to ask, so the
  // new one is turned away. The count stays at 1 until leave() frees the place.
  EXPECT_FALSE(table.admit());
  table.leave(dying);
  ASSERT_TRUE(table.admit());
  table.enter(next, Phase::request, t0);
  EXPECT_TRUE(table.makeRoom());
  EXPECT_EQ(next.closeRequests, 1);
  table.leave(next);
}

TEST(ConnectionTable, EachPhaseIsClosedWhenItsLimitPasses) {
  struct Case {
    Phase phase;
    // A deadline equal to the sweep's time counts as passed, so the two times lie 1 ms apart
    // around it.
    Clock::duration kept;    // still open this long after entering
    Clock::duration closed;  // closed this long after entering
  };
  const Case cases[] = {
      {Phase::request, 10s - 1ms, 10s},
      {Phase::idle, 60s - 1ms, 60s},
      {Phase::linger, 2s - 1ms, 2s},
      {Phase::body, 5s - 1ms, 5s},
      {Phase::write, 10s - 1ms, 10s},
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
    // The sweep unlinks a connection before asking it to close, so a later sweep no longer finds
    // it.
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
  // The idle deadline would have been exactly now; the request entered at 55 s runs to 65 s
  // instead.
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
  // One sweep takes both idle connections, due at 60 s and 61 s. The one being answered has no
  // deadline, so none is left and the next enter() with a limit wakes the owner again.
  EXPECT_EQ(table.closeExpired(t0 + 61s), std::nullopt);
  EXPECT_EQ(c[0].closeRequests + c[1].closeRequests, 2);
  EXPECT_EQ(c[3].closeRequests, 0);
  EXPECT_EQ(table.nextDeadline(), std::nullopt);

  table.enter(c[3], Phase::write, t0 + 70s);
  EXPECT_EQ(wakes, 3) << "with no deadline left, the next one wakes the sweep";
  EXPECT_EQ(table.nextDeadline(), t0 + 80s);
  for (FakeConnection& connection : c) table.leave(connection);
}

}  // namespace
}  // namespace vz::http
