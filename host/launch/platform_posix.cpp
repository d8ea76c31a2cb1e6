// The launcher's platform on POSIX systems: posix_spawn for programs, xdg-open as the shell.
#include "launch/browsers.h"
#include "launch/platform.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <cerrno>

extern char** environ;

namespace vz::launch {
namespace {

constexpr const char* kShellOpener = "xdg-open";

// Collects the child's exit status so it does not linger as a zombie; nothing else is done with
// it, and the host never ends the child.
void reapLater(pid_t child) {
  try {
    std::thread([child] {
      int status = 0;
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // Without a thread to wait, the finished child stays a zombie until the host ends.
  }
}

// The host's environment with `changes` applied, as the "NAME=value" entries a child is given.
std::vector<std::string> childEnvironment(std::span<const EnvironmentChange> changes) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const std::string_view name = text.substr(0, text.find('='));
    const bool changed = std::ranges::any_of(
        changes, [name](const EnvironmentChange& change) { return change.name == name; });
    if (!changed) entries.emplace_back(text);
  }
  for (const EnvironmentChange& change : changes) {
    if (change.value) entries.push_back(change.name + "=" + *change.value);
  }
  return entries;
}

class PosixPlatform final : public Platform {
 public:
  std::optional<std::string> environment(std::string_view name) const override {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }

  bool exists(const std::string& path) const override {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
  }

  bool start(const std::string& program, std::span<const std::string> args,
             std::span<const EnvironmentChange> changes) override {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment = childEnvironment(changes);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    // The child gets default signal handling and an empty mask, whatever the host changed for
    // itself (it ignores SIGPIPE), and a session of its own, so it lives on apart from the host.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t mask;
    sigemptyset(&mask);
    posix_spawnattr_setsigmask(&attributes, &mask);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);

    // Only standard input, output and error are passed on; the host's sockets stay with it even
    // if one was opened without close-on-exec.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif

    pid_t child = 0;
    const bool searchPath = program.find('/') == std::string::npos;
    const int error =
        searchPath
            ? posix_spawnp(&child, program.c_str(), &actions, &attributes, argv.data(), envp.data())
            : posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) return false;
    reapLater(child);
    return true;
  }

  void shellOpen(const std::string& address, std::span<const EnvironmentChange> changes) override {
    const std::string args[] = {address};
    start(kShellOpener, args, changes);
  }
};

}  // namespace

Platform& systemPlatform() {
  static PosixPlatform platform;
  return platform;
}

const BrowserTable& systemBrowsers() { return kLinuxBrowsers; }

}  // namespace vz::launch
