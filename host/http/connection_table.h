// The server's account of its open connections: how many there are, what each is doing and by
// when it must be done. It keeps their number under a cap (when a new connection would pass it,
// the connection that has waited longest for a request is closed first; one with a request in
// hand never is, so a new request from the page is served as long as any connection waits), and
// it holds every connection's time limit, so that one sweep closes the late ones instead of a
// timer per connection. Thread-safe: every member takes the table's mutex.
#pragma once

#include <boost/intrusive/list.hpp>

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>

namespace vz::http {

using Clock = std::chrono::steady_clock;

// Once a request is due (the connection is new, or its first byte has come), its head must
// arrive within this time, and then its body within as long again.
inline constexpr std::chrono::seconds kRequestTimeout{10};
// A kept-alive connection that sends no new request for this long is closed.
inline constexpr std::chrono::seconds kIdleTimeout{60};
// A client that does not take an answer within this time loses its connection.
inline constexpr std::chrono::seconds kWriteTimeout{60};

// What a connection is doing, each with its time limit.
enum class Phase {
  request,  // waiting for a request's head: kRequestTimeout; may be closed for room
  idle,     // kept alive, waiting for the next request: kIdleTimeout; may be closed for room
  body,     // reading the request's body: kRequestTimeout
  answer,   // its answer is being made: no limit (the endpoint bounds its own work)
  write,    // writing the answer: kWriteTimeout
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
  // it must not block or call back into the table. REQUIRES: cap > 0.
  ConnectionTable(std::size_t cap, std::function<void()> wake);
  ConnectionTable(const ConnectionTable&) = delete;
  ConnectionTable& operator=(const ConnectionTable&) = delete;

  // Counts a connection that has just been accepted. Past the cap, asks the longest waiting
  // connection to close to make room. False when the cap is reached and none waits: then the
  // caller closes the new one, which was not counted.
  bool admit();
  // Closes the connection that has waited longest for a request (when the process is out of
  // descriptors). False when none waits.
  bool closeOldestIdle();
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

  bool closeOldestIdleLocked();
  void unlinkLocked(Closable& connection);
  std::optional<Clock::time_point> earliestLocked() const;

  const std::size_t cap_;             // constant after construction
  const std::function<void()> wake_;  // constant after construction

  mutable std::mutex mutex_;
  std::size_t open_ = 0;  // guarded by mutex_
  // Guarded by mutex_: the connections with a limit, a list per phase (indexed by Phase) in the
  // order they entered it, which is also the order of their deadlines.
  std::array<List, 5> lists_;
  // Guarded by mutex_: the deadline the owner was last told of, or max() when none.
  Clock::time_point wakeAt_ = Clock::time_point::max();
};

}  // namespace vz::http
