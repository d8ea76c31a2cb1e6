// DiskSourceFile and configFolder on POSIX systems.
#include "sources/source_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace vz::sources {
namespace {

// A single write may take fewer bytes than offered, so the written part is dropped and the rest
// offered again: 10 bytes with 4 written leaves 6. A result of 0 counts as failure, as repeating
// it could loop for ever.
bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Flushes a folder's entries (a rename in it) to the disk.
bool syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

}  // namespace

ReadResult DiskSourceFile::read(std::string* text) {
  // With an empty folder path_ is just the bare file name, and opening it would read from the
  // current directory.
  if (folder_.empty()) return ReadResult::missing;
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  // ENOENT also covers a missing folder, the normal state before the first save.
  if (fd < 0) return errno == ENOENT ? ReadResult::missing : ReadResult::failed;
  // Cleared only once the file is open: a missing file leaves *text as it was, while a failure
  // further on leaves the part read so far.
  text->clear();
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return ReadResult::failed;
    }
    if (n == 0) break;
    text->append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ReadResult::ok;
}

bool DiskSourceFile::writeTemporary(std::string_view text) {
  if (folder_.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return false;
  // O_TRUNC empties a temporary file left by an interrupted run; a newly created one is open to
  // its owner only.
  const int fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The contents must be on the disk before commitTemporary renames the file, or a crash could
  // leave the new name on incomplete data.
  const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
  // close stands first so that the descriptor is released even when the write failed.
  return ::close(fd) == 0 && written;
}

bool DiskSourceFile::commitTemporary() {
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) return false;
  syncFolder(folder_);  // the rename is done; a failed flush only delays its reaching the disk
  return true;
}

bool DiskSourceFile::moveAside(const std::filesystem::path& from, const std::filesystem::path& to) {
  // A hard link never replaces a file; the old name then goes.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

std::filesystem::path configFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative value is passed over as if unset, and HOME is then tried under the same condition.
  if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "vezizov-ai";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / ".config" / "vezizov-ai";
  }
  return {};
}

}  // namespace vz::sources
