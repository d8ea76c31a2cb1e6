// The launcher's platform on Windows: CreateProcessW for programs, ShellExecuteW of shell32.dll
// (loaded on first use) as the shell. Strings cross the interface as UTF-8 and reach Windows as
// UTF-16.
#include "launch/browsers.h"
#include "launch/platform.h"
#include "launch/windows_command_line.h"
#include "text/utf16_win.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace vz::launch {
namespace {

using ShellExecuteFunction = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);

using text::narrow;
using text::wide;

// ShellExecuteW, looked up once; null when shell32.dll or the function cannot be had. The
// library is taken only from the system folder, never from the program's or working folder.
ShellExecuteFunction shellExecute() {
  static ShellExecuteFunction function = [] {
    HMODULE shell = ::LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (shell == nullptr) return ShellExecuteFunction{nullptr};
    return reinterpret_cast<ShellExecuteFunction>(
        reinterpret_cast<void*>(::GetProcAddress(shell, "ShellExecuteW")));
  }();
  return function;
}

class WindowsPlatform final : public Platform {
 public:
  std::optional<std::string> environment(std::string_view name) const override {
    const std::optional<std::wstring> key = wide(name);
    if (!key) return std::nullopt;
    std::wstring value(256, L'\0');
    while (true) {
      ::SetLastError(ERROR_SUCCESS);
      const DWORD length =
          ::GetEnvironmentVariableW(key->c_str(), value.data(), static_cast<DWORD>(value.size()));
      if (length == 0) {
        if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        return std::string();
      }
      // Too small a buffer gives the length needed, terminator included.
      if (length < value.size()) {
        value.resize(length);
        return narrow(value);
      }
      value.resize(length);
    }
  }

  bool exists(const std::string& path) const override {
    const std::optional<std::wstring> name = wide(path);
    return name && ::GetFileAttributesW(name->c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  // Windows browsers take their character set from the system, so the Windows browser table asks
  // for no environment changes; a request for some is refused rather than dropped unnoticed.
  bool start(const std::string& program, std::span<const std::string> args,
             std::span<const EnvironmentChange> changes) override {
    if (!changes.empty()) return false;
    const std::optional<std::wstring> application = wide(program);
    std::optional<std::wstring> commandLine = wide(windowsCommandLine(program, args));
    if (!application || !commandLine) return false;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The program is named in full, so Windows never searches the working folder for it; no
    // handle is inherited, and the child gets the host's environment and working folder.
    const bool started =
        ::CreateProcessW(application->c_str(), commandLine->data(), nullptr, nullptr, FALSE,
                         CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &startup, &process) != 0;
    if (!started) return false;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return true;
  }

  // ShellExecuteW takes no environment, so changes are refused here too.
  void shellOpen(const std::string& address, std::span<const EnvironmentChange> changes) override {
    const ShellExecuteFunction open = shellExecute();
    const std::optional<std::wstring> file = wide(address);
    if (!changes.empty() || open == nullptr || !file) return;
    open(nullptr, L"open", file->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
};

}  // namespace

Platform& systemPlatform() {
  static WindowsPlatform platform;
  return platform;
}

const BrowserTable& systemBrowsers() { return kWindowsBrowsers; }

}  // namespace vz::launch
