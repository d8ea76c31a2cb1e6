// The user's source list as the host keeps it: read from its file at start, every change written
// through to the file before it counts. A file that cannot be read or understood is set aside
// under a new name (never overwritten) and reported; the list then starts empty. Thread-safe.
#pragma once

#include "sources/source_file.h"
#include "sources/source_list.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::sources {

// What a change gave: a problem with the request, or that the file could not be written (the
// list is then as before), or the list after the change.
struct Change {
  Problem problem = Problem::none;
  bool unsaved = false;
  std::vector<UserSource> sources;
  UserSource added;  // for add
};

class SourceStore final {
 public:
  // Reads the list from `file`. REQUIRES: `file` outlives this object.
  explicit SourceStore(SourceFile& file);

  std::vector<UserSource> sources() const;
  std::optional<UserSource> find(std::string_view id) const;
  // The full path of a file set aside at start because it could not be read; empty when none.
  // When even setting it aside failed, changes are refused (unsaved) so the file is never
  // overwritten, and this names the file itself.
  const std::string& setAside() const { return setAside_; }

  // REQUIRES: the caller checked the address (addressProblem) and the title (cleanTitle).
  Change add(std::string title, std::string address, bool inside);
  Change rename(std::string_view id, std::string_view title);
  Change reorder(const std::vector<std::string>& ids);
  Change remove(std::string_view id);

 private:
  template <typename Edit>
  Change apply(Edit edit);

  SourceFile& file_;
  // constant after construction
  std::string setAside_;
  bool writable_ = true;

  mutable std::mutex mutex_;
  SourceList list_;  // guarded by mutex_; always what the file holds
};

}  // namespace vz::sources
