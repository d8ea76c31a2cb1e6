// DiskSourceFile and configFolder on Windows.
#include "sources/source_file.h"

#include <windows.h>

#include <string>

namespace vz::sources {

ReadResult DiskSourceFile::read(std::string* text) {
  // With an empty folder path_ is a bare file name, which would be looked up in the current
  // directory.
  if (folder_.empty()) return ReadResult::missing;
  HANDLE file = ::CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // The second code is a missing folder, which means no list has been saved there, not a read
    // error.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadResult::missing
                                                                          : ReadResult::failed;
  }
  text->clear();
  char buffer[16384];
  ReadResult result = ReadResult::ok;
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
      result = ReadResult::failed;
      break;
    }
    // A successful read of zero bytes marks the end of the file.
    if (n == 0) break;
    text->append(buffer, n);
  }
  ::CloseHandle(file);
  return result;
}

bool DiskSourceFile::writeTemporary(std::string_view text) {
  if (folder_.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return false;
  // CREATE_ALWAYS empties a leftover temporary file, and share mode 0 keeps others from opening it
  // while it is being written.
  HANDLE file = ::CreateFileW(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool written = true;
  while (written && !text.empty()) {
    DWORD n = 0;
    // WriteFile takes a 32-bit length, so the text goes out in pieces of at most 1 MiB: 2.5 MiB
    // becomes 1, 1 and 0.5.
    const DWORD chunk = text.size() > 1u << 20 ? 1u << 20 : static_cast<DWORD>(text.size());
    written = ::WriteFile(file, text.data(), chunk, &n, nullptr) && n > 0;
    text.remove_prefix(n);
  }
  written = written && ::FlushFileBuffers(file);
  // CloseHandle stands first so that the handle is released even after a failed write.
  return ::CloseHandle(file) && written;
}

bool DiskSourceFile::commitTemporary() {
  return ::MoveFileExW(temporary_.c_str(), path_.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool DiskSourceFile::moveAside(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` exists, which is how an existing
  // file is kept from being replaced.
  return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

std::filesystem::path configFolder() {
  // The first call gives the size with the closing NUL, the second the length without it: a value
  // of 20 characters gives 21, then 20. A length not below the size means that the variable grew
  // between the calls.
  const DWORD size = ::GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(L"APPDATA", value.data(), size);
  if (length == 0 || length >= size) return {};
  value.resize(length);
  return std::filesystem::path(value) / L"vezizov-ai";
}

}  // namespace vz::sources
