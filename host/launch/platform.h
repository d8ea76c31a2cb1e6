// The operations the window launcher needs from the operating system, behind one interface so
// the launcher's order of attempts can be tested with a fake. Failures are plain `false` results:
// the launcher passes over whatever does not work and never reports anything.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vz::launch {

// One variable of a started program's environment that differs from the host's: set to `value`,
// or absent when `value` is nullopt.
struct EnvironmentChange {
  std::string name;
  std::optional<std::string> value;
  bool operator==(const EnvironmentChange&) const = default;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // The environment variable `name`, or nullopt when it is not set.
  virtual std::optional<std::string> environment(std::string_view name) const = 0;

  // True when the status of `path` can be read (something exists there, file or folder).
  virtual bool exists(const std::string& path) const = 0;

  // Starts `program` with `args` (not counting the program itself) and returns at once; the child
  // is neither waited for nor watched and inherits the working directory and the environment,
  // with `changes` applied. On POSIX a program named without a folder is looked up on the search
  // path; on Windows `program` is a full path and nothing is searched, and changes are refused
  // (its browsers take no locale from variables). False when it did not start.
  virtual bool start(const std::string& program, std::span<const std::string> args,
                     std::span<const EnvironmentChange> changes) = 0;

  // Asks the desktop to open `address` with whatever handles web addresses; on POSIX the opener
  // is started with `changes` applied to its environment, on Windows nothing is opened when there
  // are changes. Its outcome is not known to the caller.
  virtual void shellOpen(const std::string& address,
                         std::span<const EnvironmentChange> changes) = 0;
};

// How a platform names its paths: where browsers are looked for is the same algorithm everywhere.
enum class PathStyle { kPosix, kWindows };

// Where a platform's browsers are installed.
struct BrowserTable {
  // Environment variables naming the folders that programs are installed under, tried in order.
  // Empty when `programs` are absolute paths.
  std::span<const std::string_view> bases;
  // The browser programs, in order of preference: relative to each base, or absolute.
  std::span<const std::string_view> programs;
  PathStyle style = PathStyle::kPosix;
  // Whether the BROWSER variable (the user's own list of browser commands) is tried first.
  bool honoursBrowserVariable = false;
  // Whether browsers take their character set from the locale variables (LANG, LC_*), so the
  // launcher has to see that it is UTF-8 (browser_locale.h).
  bool charsetFromLocale = false;
};

// This system's platform and browsers.
Platform& systemPlatform();
const BrowserTable& systemBrowsers();

}  // namespace vz::launch
