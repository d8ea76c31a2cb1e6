#include "http/connection_table.h"

#include <algorithm>
#include <utility>

namespace vz::http {
namespace {

std::optional<Clock::duration> limitOf(Phase phase) {
  switch (phase) {
    case Phase::request:
    case Phase::body:
      return kRequestTimeout;
    case Phase::idle:
      return kIdleTimeout;
    case Phase::write:
      return kWriteTimeout;
    case Phase::answer:
      break;
  }
  return std::nullopt;
}

std::size_t indexOf(Phase phase) { return static_cast<std::size_t>(phase); }

}  // namespace

ConnectionTable::ConnectionTable(std::size_t cap, std::function<void()> wake)
    : cap_(cap), wake_(std::move(wake)) {}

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

void ConnectionTable::enter(Closable& connection, Phase phase, Clock::time_point now) {
  std::lock_guard<std::mutex> lock(mutex_);
  unlinkLocked(connection);
  connection.phase_ = phase;
  const std::optional<Clock::duration> limit = limitOf(phase);
  if (!limit) return;
  List& list = lists_[indexOf(phase)];
  // Two threads may read the clock in one order and lock in the other; keeping each list in
  // entry order keeps it in deadline order too.
  connection.since_ = list.empty() ? now : std::max(now, list.back().since_);
  list.push_back(connection);
  connection.listed_ = true;
  const Clock::time_point deadline = connection.since_ + *limit;
  if (deadline < wakeAt_) {
    wakeAt_ = deadline;
    wake_();
  }
}

void ConnectionTable::leave(Closable& connection) {
  std::lock_guard<std::mutex> lock(mutex_);
  unlinkLocked(connection);
  --open_;
}

std::optional<Clock::time_point> ConnectionTable::closeExpired(Clock::time_point now) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Phase phase : {Phase::request, Phase::idle, Phase::body, Phase::write}) {
    List& list = lists_[indexOf(phase)];
    const Clock::duration limit = *limitOf(phase);
    while (!list.empty() && list.front().since_ + limit <= now) {
      Closable& late = list.front();
      unlinkLocked(late);
      late.closeSoon();
    }
  }
  const std::optional<Clock::time_point> next = earliestLocked();
  wakeAt_ = next.value_or(Clock::time_point::max());
  return next;
}

std::optional<Clock::time_point> ConnectionTable::nextDeadline() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (wakeAt_ == Clock::time_point::max()) return std::nullopt;
  return wakeAt_;
}

std::size_t ConnectionTable::open() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return open_;
}

// A connection asked to close stays counted until it leaves, so the count may pass the cap by
// the few connections that are closing at that moment. Of the two lists of waiting connections
// the one whose front has waited longer gives up its front.
bool ConnectionTable::closeOldestIdleLocked() {
  List& fresh = lists_[indexOf(Phase::request)];
  List& idle = lists_[indexOf(Phase::idle)];
  while (!fresh.empty() || !idle.empty()) {
    const bool freshFirst =
        idle.empty() || (!fresh.empty() && fresh.front().since_ <= idle.front().since_);
    Closable& oldest = freshFirst ? fresh.front() : idle.front();
    unlinkLocked(oldest);
    if (oldest.closeSoon()) return true;
  }
  return false;
}

void ConnectionTable::unlinkLocked(Closable& connection) {
  if (!connection.listed_) return;
  List& list = lists_[indexOf(connection.phase_)];
  list.erase(list.iterator_to(connection));
  connection.listed_ = false;
}

std::optional<Clock::time_point> ConnectionTable::earliestLocked() const {
  std::optional<Clock::time_point> earliest;
  for (Phase phase : {Phase::request, Phase::idle, Phase::body, Phase::write}) {
    const List& list = lists_[indexOf(phase)];
    if (list.empty()) continue;
    const Clock::time_point deadline = list.front().since_ + *limitOf(phase);
    if (!earliest || deadline < *earliest) earliest = deadline;
  }
  return earliest;
}

}  // namespace vz::http
