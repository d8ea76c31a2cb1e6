// The real host binary, started for a test as a user would start it: no arguments, the test's
// environment plus BROWSER set to a recorder script that notes every address it is asked to open.
// The binary is $VEZIZOV_BIN, else the one this test was built with. A Windows executable
// ($VEZIZOV_BIN ending in ".exe") runs under Wine in the prefix $WINEPREFIX, which
// scripts/test-windows.sh prepares with a recorder program installed as the browser; that
// recorder notes its own path and arguments in the file named by VEZIZOV_RECORD.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::testing {

// True when the host under test is the Windows executable, run under Wine.
bool underWine();
// What the recorder notes when the host opens a window on `address`: the address (the BROWSER
// recorder), or under Wine the Edge recorder's path and the two arguments.
std::string windowLine(std::string_view address);
// How long the host may take to start listening or to exit: Wine starts programs slowly.
std::chrono::milliseconds startAllowance();

// A folder of its own for one test, removed afterwards, with the recorder script in it.
class Scratch final {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path recorder() const { return dir_ / "browser"; }
  // The lines the recorder has written so far: its arguments, one call per line.
  std::vector<std::string> recorded() const;
  // recorded(), once it has at least `count` lines or the time-out has passed.
  std::vector<std::string> awaitRecorded(std::size_t count) const;

 private:
  std::filesystem::path dir_;
};

class HostProcess final {
 public:
  // Starts the host with BROWSER=scratch.recorder() and `environment` ("NAME=value", "NAME" to
  // remove a variable) over the test's own environment; with `fileLimit`, under that open-file
  // limit (soft and hard, through util-linux's prlimit).
  explicit HostProcess(const Scratch& scratch, const std::vector<std::string>& environment = {},
                       int fileLimit = 0);
  // Ends the host (SIGKILL) if it still runs.
  ~HostProcess();
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // True once 127.0.0.1:43871 accepts connections, false if the host ended or the time-out passed.
  bool awaitListening();
  // The exit code once the host has ended, nullopt if it still runs after `wait`.
  std::optional<int> awaitExit(std::chrono::milliseconds wait);
  bool running();

 private:
  pid_t pid_ = -1;
  std::optional<int> exitCode_;
};

}  // namespace vz::testing
