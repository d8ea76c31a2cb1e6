/*
 * Holds the part of DiskSourceFile that is the same on each platform. The constructor derives the
 * file and its temporary neighbour from the folder, replace chains the two platform steps, and
 * setAside picks a free name and leaves the renaming to moveAside.
 */
#include "sources/source_file.h"

#include <system_error>
#include <utility>

namespace vz::sources {
namespace {

std::string utf8(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

}  // namespace

DiskSourceFile::DiskSourceFile(std::filesystem::path folder)
    : folder_(std::move(folder)),
      path_(folder_ / kFileName),
      temporary_(folder_ / (std::string(kFileName) + ".new")) {}

bool DiskSourceFile::replace(std::string_view text) {
  // A failed write stops before the rename, so a half-written temporary file never takes the place
  // of the good one.
  return writeTemporary(text) && commitTemporary();
}

bool DiskSourceFile::setAside(std::string* kept) {
  // "sources.json.unreadable-1", "-2" ...: the first name no file has.
  std::error_code ec;
  for (int n = 1; n <= 1000; ++n) {
    std::filesystem::path aside = path_;
    aside += ".unreadable-" + std::to_string(n);
    // An error from exists is treated like a taken name: the next number is tried.
    if (std::filesystem::exists(aside, ec) || ec) continue;
    if (!moveAside(path_, aside)) return false;
    *kept = utf8(aside);
    return true;
  }
  return false;
}

std::string DiskSourceFile::name() const { return utf8(path_); }

}  // namespace vz::sources
