#include "http/connection_table.h"

#include <algorithm>
#include <utility>

namespace vz::http {
namespace {

constexpr Phase kTimedPhases[] = {Phase::request, Phase::idle, Phase::linger, Phase::body,
                                  Phase::write};

std::optional<Clock::duration> limitOf(Phase phase) {
  switch (phase) {
    case Phase::request:
      return kRequestTimeout;
    case Phase::idle:
      return kIdleTimeout;
    case Phase::linger:
      return kLingerTimeout;
    case Phase::body:
      return kBodyTimeout;
    case Phase::write:
      return kWriteStall;
    case Phase::answer:
      break;
  }
  return std::nullopt;
}

std::size_t indexOf(Phase phase) { return static_cast<std::size_t>(phase); }

}  // namespace

ConnectionTable::ConnectionTable(std::size_t cap, std::function<void()> wake,
                                 std::function<void()> drained)
    : cap_(cap), wake_(std::move(wake)), drained_(std::move(drained)) {}

bool ConnectionTable::admit() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (open_ >= cap_ && !makeRoomLocked()) return false;
  ++open_;
  peak_ = std::max(peak_, open_);
  return true;
}

bool ConnectionTable::makeRoom() {
  std::lock_guard<std::mutex> lock(mutex_);
  return makeRoomLocked();
}

bool ConnectionTable::startSlowAnswer() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (slowAnswers_ >= kSlowAnswers) return false;
  ++slowAnswers_;
  return true;
}

void ConnectionTable::endSlowAnswer() {
  std::lock_guard<std::mutex> lock(mutex_);
  --slowAnswers_;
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
  bool drained = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    unlinkLocked(connection);
    --open_;
    if (peak_ >= kFlood && open_ <= peak_ / 8) {
      drained = true;
      peak_ = open_;
    }
  }
  if (drained && drained_) drained_();
}

std::optional<Clock::time_point> ConnectionTable::closeExpired(Clock::time_point now) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Phase phase : kTimedPhases) {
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
// the few connections that are closing at that moment. Connections that wait go first; only then
// one that reads a body or takes an answer, which on this machine takes a moment unless the
// client holds it back on purpose.
bool ConnectionTable::makeRoomLocked() {
  return closeOldestLocked({Phase::request, Phase::idle, Phase::linger}) ||
         closeOldestLocked({Phase::body, Phase::write});
}

// Of the lists of `phases`, the one whose front entered its phase first gives up its front.
bool ConnectionTable::closeOldestLocked(std::initializer_list<Phase> phases) {
  for (;;) {
    List* oldest = nullptr;
    for (Phase phase : phases) {
      List& list = lists_[indexOf(phase)];
      if (!list.empty() && (oldest == nullptr || list.front().since_ < oldest->front().since_))
        oldest = &list;
    }
    if (oldest == nullptr) return false;
    Closable& connection = oldest->front();
    unlinkLocked(connection);
    if (connection.closeSoon()) return true;
  }
}

void ConnectionTable::unlinkLocked(Closable& connection) {
  if (!connection.listed_) return;
  List& list = lists_[indexOf(connection.phase_)];
  list.erase(list.iterator_to(connection));
  connection.listed_ = false;
}

std::optional<Clock::time_point> ConnectionTable::earliestLocked() const {
  std::optional<Clock::time_point> earliest;
  for (Phase phase : kTimedPhases) {
    const List& list = lists_[indexOf(phase)];
    if (list.empty()) continue;
    const Clock::time_point deadline = list.front().since_ + *limitOf(phase);
    if (!earliest || deadline < *earliest) earliest = deadline;
  }
  return earliest;
}

}  // namespace vz::http
