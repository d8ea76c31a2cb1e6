// The server's account of its open connections, so that their number stays under a cap: when a
// new connection would pass it, the connection that has been idle longest (waiting for its first
// or next request) is closed first. A connection with a request in hand is never closed for
// room, so a new request from the page is served as long as any connection is idle.
// Thread-safe: every member takes the table's mutex.
#pragma once

#include <cstddef>
#include <list>
#include <mutex>

namespace vz::http {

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
  std::list<Closable*>::iterator idlePlace_;  // guarded by the table's mutex
  bool idle_ = false;                         // guarded by the table's mutex
};

class ConnectionTable final {
 public:
  // REQUIRES: cap > 0.
  explicit ConnectionTable(std::size_t cap) : cap_(cap) {}
  ConnectionTable(const ConnectionTable&) = delete;
  ConnectionTable& operator=(const ConnectionTable&) = delete;

  // Counts a connection that has just been accepted. Past the cap, asks the longest idle
  // connection to close to make room. False when the cap is reached and no connection is idle:
  // then the caller closes the new one, which was not counted.
  bool admit();
  // Closes the longest idle connection (when the process is out of descriptors). False when
  // none is idle.
  bool closeOldestIdle();
  // The connection now waits for a request (it becomes the youngest idle one) or has one in hand.
  void markIdle(Closable& connection);
  void markBusy(Closable& connection);
  // The connection has closed; it is no longer counted.
  void leave(Closable& connection);

  std::size_t open() const;

 private:
  bool closeOldestIdleLocked();
  void unlinkLocked(Closable& connection);

  const std::size_t cap_;  // constant after construction

  mutable std::mutex mutex_;
  std::size_t open_ = 0;       // guarded by mutex_
  std::list<Closable*> idle_;  // guarded by mutex_; longest idle first
};

}  // namespace vz::http
