/*
 * Runs a scripted Python site as a child process and reads back what it logged. The constructor
 * makes a temporary folder with certificates and an empty log, spawns the site and blocks until
 * both ports have arrived over a pipe. After that the log file is the only channel: markLog
 * remembers its size and requestsSinceMark parses what was appended since. Setup failures that
 * reach die abort the test program.
 */
#include "origin.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace vz::news::testing {
namespace {

[[noreturn]] void die(const std::string& why) {
  std::fprintf(stderr, "origin: %s\n", why.c_str());
  std::abort();
}

// Reads one line from `fd`, waiting at most `seconds` for it.
std::string readLine(int fd, int seconds) {
  std::string line;
  char c;
  while (true) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, seconds * 1000) <= 0) die("the site did not report its ports");
    // One byte at a time, so nothing after the newline is taken from the pipe; the next call needs
    // that line.
    if (read(fd, &c, 1) != 1) die("the site ended before reporting its ports");
    if (c == '\n') return line;
    line.push_back(c);
  }
}

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    // Empty fields are kept: "a\t\tb" gives "a", "", "b". Without a further tab the length exceeds
    // what is left, and substr takes the rest.
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

}  // namespace

Origin::Origin() {
  char pattern[] = "/tmp/vezizov-news-e2e-XXXXXX";
  if (mkdtemp(pattern) == nullptr) die("no temporary folder");
  dir_ = pattern;
  caFile_ = dir_ + "/ca.pem";
  logFile_ = dir_ + "/requests.log";
  // The log must exist before the first request, as file_size in markLog throws on a missing file.
  std::ofstream(logFile_).close();
  const std::string makeCa = "bash '" NEWS_TEST_DIR "/make_test_ca.sh' '" + dir_ + "'";
  if (std::system(makeCa.c_str()) != 0) die("make_test_ca.sh failed");

  int out[2];
  if (pipe(out) != 0) die("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string cert = dir_ + "/server.pem";
  const std::string key = dir_ + "/server.key";
  std::vector<std::string> args = {
      NEWS_PYTHON, NEWS_TEST_DIR "/origin_server.py", "--cert", cert, "--key", key, "--log",
      logFile_};
  // These pointers lead into the strings of args, which must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    die("cannot start python");
  posix_spawn_file_actions_destroy(&actions);
  // With this copy of the write end open, a dead child would show as a time-out and not as end of
  // file.
  close(out[1]);
  // Allow for a busy machine.
  httpPort_ = std::stoi(readLine(out[0], 120).substr(5));
  httpsPort_ = std::stoi(readLine(out[0], 120).substr(6));
  close(out[0]);
}

Origin::~Origin() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Waits for the child to end before its folder is removed.
    waitpid(pid_, nullptr, 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::string Origin::https(const std::string& target, const std::string& host) const {
  return "https://" + host + ":" + std::to_string(httpsPort_) + target;
}

std::string Origin::http(const std::string& target) const {
  return "http://127.0.0.1:" + std::to_string(httpPort_) + target;
}

void Origin::markLog() { logMark_ = std::filesystem::file_size(logFile_); }

std::vector<SeenRequest> Origin::requestsSinceMark() const {
  std::ifstream in(logFile_, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(logMark_));
  std::vector<SeenRequest> seen;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> f = splitTabs(line);
    // Pads a short line with empty fields, so f[6] is there to read.
    f.resize(7);
    seen.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
  }
  return seen;
}

}  // namespace vz::news::testing
