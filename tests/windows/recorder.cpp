// Stands in for a browser (placed as msedge.exe or chrome.exe) or for the shell's web handler:
// appends one line to the file named by VEZIZOV_RECORD, its own full path and then its
// arguments, separated by single spaces, and exits.
#include <windows.h>

#include <string>

namespace {

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length,
                        nullptr, nullptr);
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  wchar_t log[MAX_PATH];
  const DWORD logLength = ::GetEnvironmentVariableW(L"VEZIZOV_RECORD", log, MAX_PATH);
  if (logLength == 0 || logLength >= MAX_PATH) return 2;
  wchar_t self[MAX_PATH];
  const DWORD selfLength = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring line(self, selfLength);
  for (int i = 1; i < argc; ++i) line += L" " + std::wstring(argv[i]);
  const std::string bytes = utf8(line) + "\n";
  // Appending whole lines keeps the records of several starts apart.
  HANDLE file = ::CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 3;
  DWORD written = 0;
  const bool ok =
      ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0;
  ::CloseHandle(file);
  return ok ? 0 : 4;
}
