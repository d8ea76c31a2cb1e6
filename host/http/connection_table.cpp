#include "http/connection_table.h"

namespace vz::http {

bool ConnectionTable::admit() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (open_ >= cap_ && !closeOldestIdleLocked()) return false;
  ++open_;
  return true;
}

bool ConnectionTable::closeOldestIdle() {
  std::lock_guard<std::mutex> lock(mutex_);
  return closeOldestIdleLocked();
}

void ConnectionTable::markIdle(Closable& connection) {
  std::lock_guard<std::mutex> lock(mutex_);
  unlinkLocked(connection);
  connection.idlePlace_ = idle_.insert(idle_.end(), &connection);
  connection.idle_ = true;
}

void ConnectionTable::markBusy(Closable& connection) {
  std::lock_guard<std::mutex> lock(mutex_);
  unlinkLocked(connection);
}

void ConnectionTable::leave(Closable& connection) {
  std::lock_guard<std::mutex> lock(mutex_);
  unlinkLocked(connection);
  --open_;
}

std::size_t ConnectionTable::open() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return open_;
}

// A connection asked to close stays counted until it leaves, so the count may pass the cap by
// the few connections that are closing at that moment.
bool ConnectionTable::closeOldestIdleLocked() {
  while (!idle_.empty()) {
    Closable* oldest = idle_.front();
    unlinkLocked(*oldest);
    if (oldest->closeSoon()) return true;
  }
  return false;
}

void ConnectionTable::unlinkLocked(Closable& connection) {
  if (!connection.idle_) return;
  idle_.erase(connection.idlePlace_);
  connection.idle_ = false;
}

}  // namespace vz::http
