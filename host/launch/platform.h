// The operations the window launcher needs from the operating system, behind one interface so
// the launcher's order of attempts can be tested with a fake. Failures are plain `false` results:
// the launcher passes over whatever does not work and never reports anything.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vz::launch {

class Platform {
 public:
  virtual ~Platform() = default;

  // The environment variable `name`, or nullopt when it is not set.
  virtual std::optional<std::string> environment(std::string_view name) const = 0;

  // True when the status of `path` can be read (something exists there, file or folder).
  virtual bool exists(const std::string& path) const = 0;

  // Starts `program` with `args` (not counting the program itself) and returns at once; the child
  // is neither waited for nor watched and inherits the environment and working directory. On
  // POSIX a program named without a folder is looked up on the search path; on Windows `program`
  // is a full path and nothing is searched. False when it did not start.
  virtual bool start(const std::string& program, std::span<const std::string> args) = 0;

  // Asks the desktop to open `address` with whatever handles web addresses. Its outcome is not
  // known to the caller.
  virtual void shellOpen(const std::string& address) = 0;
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
};

// This system's platform and browsers.
Platform& systemPlatform();
const BrowserTable& systemBrowsers();

}  // namespace vz::launch
