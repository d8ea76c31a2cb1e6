/*
 * Starts the host binary as a child process and watches it from outside, through waitpid and its
 * port. Scratch supplies a temporary folder with a script that takes the browser's place;
 * HostProcess points the child's environment at it and spawns the command, through Wine or prlimit
 * where needed. running() is the one place that reaps the child and records its exit code, and
 * awaitListening, awaitExit and the destructor rely on it. The Scratch should outlive the host,
 * which has its paths in the environment.
 */
#include "host_process.h"

#include "http_client.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vz::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kPollStep = 20ms;

// 10 s in steps of 20 ms makes 500 polls; the 60 s under Wine make 3,000.
int pollSteps() { return static_cast<int>(startAllowance() / kPollStep); }

std::string hostBinary() {
  if (const char* bin = std::getenv("VEZIZOV_BIN"); bin != nullptr && *bin != '\0') return bin;
  return VEZIZOV_HOST_BINARY;
}

// The Windows form of a path on this machine: Wine shows the root folder as drive Z.
std::string winePath(const fs::path& path) {
  std::string out = "Z:" + path.string();
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

// The test's environment with `changes` applied.
std::vector<std::string> childEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) env.emplace_back(*entry);
  for (const std::string& change : changes) {
    const std::string name = change.substr(0, change.find('='));
    // Matching on the name plus "=" keeps a change to BROWSER from also removing BROWSER_X. A
    // change without "=" only removes.
    std::erase_if(env, [&](const std::string& e) { return e.starts_with(name + "="); });
    if (change.find('=') != std::string::npos) env.push_back(change);
  }
  return env;
}

}  // namespace

bool underWine() { return hostBinary().ends_with(".exe"); }

std::string windowLine(std::string_view address) {
  if (!underWine()) return std::string(address);
  return R"(C:\Program Files (x86)\Microsoft\Edge\Application\msedge.exe --app=)" +
         std::string(address) + " --window-size=1280,810";
}

std::chrono::milliseconds startAllowance() { return underWine() ? 60s : 10s; }

Scratch::Scratch() {
  std::string pattern = (fs::temp_directory_path() / "vezizov-host-XXXXXX").string();
  dir_ = ::mkdtemp(pattern.data());
  std::ofstream script(recorder());
  script << "#!/bin/sh\necho \"$*\" >> '" << (dir_ / "browser.log").string() << "'\n";
  // Closed before use, so that the text is written out and the system does not refuse to run a
  // file still open for writing.
  script.close();
  fs::permissions(recorder(), fs::perms::owner_all);
}

Scratch::~Scratch() {
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

std::vector<std::string> Scratch::recorded() const {
  std::vector<std::string> lines;
  std::ifstream log(dir_ / "browser.log");
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Scratch::awaitRecorded(std::size_t count) const {
  std::vector<std::string> lines = recorded();
  for (int i = 0; i < pollSteps() && lines.size() < count; ++i) {
    std::this_thread::sleep_for(kPollStep);
    lines = recorded();
  }
  return lines;
}

HostProcess::HostProcess(const Scratch& scratch, const std::vector<std::string>& environment,
                         int fileLimit) {
  std::vector<std::string> changes = environment;
  // Goes in front, because childEnvironment applies the changes in order and the last one for a
  // name wins: a BROWSER given by the caller replaces this one.
  changes.insert(changes.begin(), "BROWSER=" + scratch.recorder().string());
  changes.insert(changes.begin(), "VEZIZOV_RECORD=" + winePath(scratch.dir() / "browser.log"));
  std::vector<std::string> env = childEnvironment(changes);
  std::vector<char*> envp;
  // The pointers refer into the strings of `env`, so it must stay unchanged until the spawn.
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  // Wine runs the program in its own process, so the process id is the host's.
  std::vector<std::string> command = {hostBinary()};
  if (underWine()) command.insert(command.begin(), "wine");
  if (fileLimit > 0) {
    // prlimit sets the limit and then replaces itself with the host, keeping its process id.
    const std::string limit = std::to_string(fileLimit);
    // Inserted after "wine" and so placed ahead of it, for example: prlimit --nofile=64:64 -- wine
    // host.exe.
    command.insert(command.begin(), {"/usr/bin/prlimit", "--nofile=" + limit + ":" + limit, "--"});
  }
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // On failure pid_ stays -1, so started() and running() both give false.
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0) pid_ = pid;
}

HostProcess::~HostProcess() {
  if (running()) {
    ::kill(pid_, SIGKILL);
    awaitExit(startAllowance());
  }
}

bool HostProcess::running() {
  // Once the child is reaped its id may pass to another process, so it must not be waited for or
  // killed again.
  if (pid_ <= 0 || exitCode_) return false;
  int status = 0;
  const pid_t done = ::waitpid(pid_, &status, WNOHANG);
  if (done == pid_) {
    // Follows the shell's convention: an end by SIGKILL, signal 9, is recorded as 137.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }
  return done == 0;
}

bool HostProcess::awaitListening() {
  for (int i = 0; i < pollSteps() && running(); ++i) {
    if (Connection(kHostPort).connected()) return true;
    std::this_thread::sleep_for(kPollStep);
  }
  return false;
}

std::optional<int> HostProcess::awaitExit(std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  // running() comes first, so even a wait of zero checks once and picks up the exit code of a host
  // that has ended.
  while (running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  return exitCode_;
}

}  // namespace vz::testing
