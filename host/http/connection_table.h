// The server's account of its open connections: how many there are, what each is doing and by
// when it must be done. It keeps their number under a cap: when a new connection would pass it,
// the connection that has waited longest for a request is closed first, and when none waits, the
// one that has longest made no progress reading its body or taking its answer; one whose answer
// is being made never is, and those are few (startSlowAnswer), so a new request from the page
// always finds room. It holds every connection's time limit, so that one sweep closes the late
// ones instead of a timer per connection, and it tells its owner when a flood of connections has
// drained, so that the memory they held can be returned. Thread-safe: every member takes the
// table's mutex.
#pragma once

#include <boost/intrusive/list.hpp>

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>

namespace vz::http {

using Clock = std::chrono::steady_clock;

// Once a request is due (the connection is new, or its first byte has come), its head must
// arrive within this time.
inline constexpr std::chrono::seconds kRequestTimeout{10};
// A body an endpoint takes must arrive within this time of its head.
inline constexpr std::chrono::seconds kBodyTimeout{5};
// A kept-alive connection that sends no new request for this long is closed.
inline constexpr std::chrono::seconds kIdleTimeout{60};
// A client taking an answer must take kWriteProgress bytes within each kWriteStall (about 3 KB/s
// at least), as the connection tells the table by entering Phase::write afresh.
inline constexpr std::chrono::seconds kWriteStall{10};
inline constexpr std::size_t kWriteProgress = 32 * 1024;
// After an answer that closes the connection, a body nobody reads is drained this long at most,
// so the client gets the answer rather than a reset.
inline constexpr std::chrono::seconds kLingerTimeout{2};
// Answers made on threads of their own (a news call) at once, at most.
inline constexpr std::size_t kSlowAnswers = 8;
// A flood: this many connections open at once. Once it has drained to an eighth, the owner is
// told (see the constructor).
inline constexpr std::size_t kFlood = 256;

// What a connection is doing, each with its time limit.
enum class Phase {
  request,  // waiting for a request's head: kRequestTimeout; may be closed for room
  idle,     // kept alive, waiting for the next request: kIdleTimeout; may be closed for room
  linger,   // draining an unread body after its answer: kLingerTimeout; may be closed for room
  body,     // reading the request's body: kBodyTimeout; may be closed for room when none waits
  answer,   // its answer is being made: no limit (the endpoint bounds its own work)
  write,    // writing the answer: kWriteStall; may be closed for room when none waits
};

// What the table can ask of a connection. The table keeps a plain pointer to each member, so
// a connection leaves the table (ConnectionTable::leave) before it is destroyed.
class Closable {
 public:
  // Asks the connection to close soon; must not block, call back into the table, or end the
  // connection on this thread (the table is locked). False when the connection is already on
  // its way out (then nothing was done).
  virtual bool closeSoon() = 0;

 protected:
  ~Closable() = default;

 private:
  friend class ConnectionTable;
  // All guarded by the table's mutex. A connection is in its phase's list while it has a limit.
  boost::intrusive::list_member_hook<boost::intrusive::link_mode<boost::intrusive::normal_link>>
      place_;
  Phase phase_ = Phase::answer;
  bool listed_ = false;
  Clock::time_point since_;  // when it entered its phase
};

class ConnectionTable final {
 public:
  // `wake` is called when a connection is given a deadline earlier than every other one: the
  // owner then has closeExpired() run at nextDeadline(). It is called with the table locked, so
  // it must not block or call back into the table. `drained` is called, unlocked, by the leave()
  // that brings the open connections down to an eighth of a flood's peak. REQUIRES: cap > 0.
  ConnectionTable(std::size_t cap, std::function<void()> wake, std::function<void()> drained = {});
  ConnectionTable(const ConnectionTable&) = delete;
  ConnectionTable& operator=(const ConnectionTable&) = delete;

  // Counts a connection that has just been accepted. Past the cap, asks a connection to close to
  // make room (see above). False when the cap is reached and every connection's answer is being
  // made: then the caller closes the new one, which was not counted.
  bool admit();
  // Asks a connection to close as admit() would (when the process is out of descriptors). False
  // when there is none to close.
  bool makeRoom();
  // Takes one of the kSlowAnswers places for an answer made on a thread of its own; false when
  // all are taken. Each place taken is given back with endSlowAnswer.
  bool startSlowAnswer();
  void endSlowAnswer();
  // The connection starts `phase` at `now`; its deadline is `now` plus the phase's limit.
  void enter(Closable& connection, Phase phase, Clock::time_point now = Clock::now());
  // The connection has closed; it is no longer counted.
  void leave(Closable& connection);

  // Asks every connection whose deadline is at or before `now` to close; answers the earliest
  // deadline left, or nullopt when no connection has one.
  std::optional<Clock::time_point> closeExpired(Clock::time_point now);
  // The earliest deadline, or nullopt when no connection has one.
  std::optional<Clock::time_point> nextDeadline() const;

  std::size_t open() const;

 private:
  using List = boost::intrusive::list<
      Closable,
      boost::intrusive::member_hook<Closable, decltype(Closable::place_), &Closable::place_>,
      boost::intrusive::constant_time_size<false>>;

  bool makeRoomLocked();
  bool closeOldestLocked(std::initializer_list<Phase> phases);
  void unlinkLocked(Closable& connection);
  std::optional<Clock::time_point> earliestLocked() const;

  const std::size_t cap_;                // constant after construction
  const std::function<void()> wake_;     // constant after construction
  const std::function<void()> drained_;  // constant after construction

  mutable std::mutex mutex_;
  std::size_t open_ = 0;         // guarded by mutex_
  std::size_t peak_ = 0;         // guarded by mutex_: the most open since the last drain
  std::size_t slowAnswers_ = 0;  // guarded by mutex_
  // Guarded by mutex_: the connections with a limit, a list per phase (indexed by Phase) in the
  // order they entered it, which is also the order of their deadlines.
  std::array<List, 6> lists_;
  // Guarded by mutex_: the deadline the owner was last told of, or max() when none.
  Clock::time_point wakeAt_ = Clock::time_point::max();
};

}  // namespace vz::http
