/*
 * Keeps a list in memory in step with its file. The constructor loads the file or has it moved out
 * of the way; after that every change goes through apply, which edits a copy, writes it out and
 * only then makes it the current list. Readers get copies taken under the same mutex.
 */
#include "sources/source_store.h"

#include <utility>

namespace vz::sources {

SourceStore::SourceStore(SourceFile& file) : file_(file) {
  std::string text;
  switch (file_.read(&text)) {
    case ReadResult::missing:
      return;
    case ReadResult::ok:
      if (std::optional<SourceList> list = SourceList::fromFile(text)) {
        list_ = std::move(*list);
        return;
      }
      break;
    case ReadResult::failed:
      break;
  }
  // Reached when the text could not be read or understood. If moving it fails too, writable_ stays
  // false for good and apply never calls replace.
  if (!file_.setAside(&setAside_)) {
    writable_ = false;
    setAside_ = file_.name();
  }
}

std::vector<UserSource> SourceStore::sources() const {
  std::lock_guard lock(mutex_);
  return list_.sources();
}

std::optional<UserSource> SourceStore::find(std::string_view id) const {
  std::lock_guard lock(mutex_);
  // The pointer leads into list_, which a later change may replace, so the source is copied before
  // the lock is released.
  const UserSource* s = list_.find(id);
  if (s == nullptr) return std::nullopt;
  return *s;
}

template <typename Edit>
Change SourceStore::apply(Edit edit) {
  std::lock_guard lock(mutex_);
  Change change;
  // Working on a copy means a refused edit or a failed write leaves list_ untouched.
  SourceList next = list_;
  change.problem = edit(next, change);
  if (change.problem == Problem::none) {
    if (writable_ && file_.replace(next.toFile())) {
      list_ = std::move(next);
    } else {
      change.unsaved = true;
    }
  }
  change.sources = list_.sources();
  return change;
}

Change SourceStore::add(std::string title, std::string address, bool inside) {
  return apply([&](SourceList& list, Change& change) {
    return list.add(std::move(title), std::move(address), inside, &change.added);
  });
}

Change SourceStore::rename(std::string_view id, std::string_view title) {
  return apply([&](SourceList& list, Change&) { return list.rename(id, title); });
}

Change SourceStore::reorder(const std::vector<std::string>& ids) {
  return apply([&](SourceList& list, Change&) { return list.reorder(ids); });
}

Change SourceStore::remove(std::string_view id) {
  return apply([&](SourceList& list, Change&) { return list.remove(id); });
}

}  // namespace vz::sources
