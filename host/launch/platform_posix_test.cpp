/*
 * Checks the real POSIX platform with live child processes, since what a child inherits shows only
 * from inside it. The child tests start sh with a script that writes its findings to a file in a
 * temporary folder and finishes with the line "end". start returns without waiting, so awaitOutput
 * polls the file for that line. The descriptor, ignored-signal and zombie checks read /proc.
 */
#include "launch/platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace vz::launch {
namespace {

namespace fs = std::filesystem;

class PosixPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests in one process share this path, so TearDown has to delete it: two of them write a file
    // named "child", and a finished leftover would satisfy awaitOutput at once.
    dir_ = fs::temp_directory_path() / ("vezizov-platform-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The contents of `file` once a started child has written it completely (it ends with "end").
  std::string awaitOutput(const fs::path& file) {
    // 500 tries 20 ms apart allow about 10 s; a missing or half-written file fails the suffix
    // check and is read afresh.
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(file);
      std::stringstream text;
      text << in.rdbuf();
      if (text.str().ends_with("end\n")) return text.str();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "timed out";
  }

  // Children of this process that have ended but were not waited for.
  static int zombieChildren() {
    int zombies = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
      std::ifstream stat(entry.path() / "stat");
      std::string line;
      // Entries that are not processes, and processes that end during the scan, give no line.
      if (!std::getline(stat, line)) continue;
      // pid (comm) state ppid ...; comm may hold spaces, so read after the last ')'.
      std::istringstream rest(line.substr(line.rfind(')') + 1));
      char state = 0;
      int parent = 0;
      rest >> state >> parent;
      if (parent == ::getpid() && state == 'Z') ++zombies;
    }
    return zombies;
  }

  fs::path dir_;
  Platform& platform_ = systemPlatform();
};

TEST_F(PosixPlatformTest, EnvironmentAndStatus) {
  ::setenv("VEZIZOV_TEST_EMPTY", "", 1);
  ::unsetenv("VEZIZOV_TEST_UNSET");
  EXPECT_EQ(platform_.environment("VEZIZOV_TEST_EMPTY"), "");
  EXPECT_EQ(platform_.environment("VEZIZOV_TEST_UNSET"), std::nullopt);
  EXPECT_TRUE(platform_.exists(dir_.string()));
  EXPECT_TRUE(platform_.exists("/bin/sh"));
  EXPECT_FALSE(platform_.exists((dir_ / "missing").string()));
}

TEST_F(PosixPlatformTest, FoldersAndMissingProgramsDoNotStart) {
  const std::string none[] = {"x"};
  EXPECT_FALSE(platform_.start(dir_.string(), none, {}));
  EXPECT_FALSE(platform_.start((dir_ / "missing").string(), none, {}));
  EXPECT_FALSE(platform_.start("vezizov-no-such-program", none, {}));
}

TEST_F(PosixPlatformTest, ChildKeepsNoDescriptorAndGetsDefaultSignals) {
  // A descriptor without close-on-exec, as a socket opened by a library might be.
  const int leaky = ::dup2(::open("/dev/null", O_RDONLY), 77);
  ASSERT_EQ(leaky, 77);
  // An ignored signal stays ignored across exec, so SIGPIPE would show in the child's SigIgn if
  // start did not reset it.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  const fs::path out = dir_ / "child";
  const std::string script =
      "{ if [ -e /proc/$$/fd/77 ]; then echo kept; else echo closed; fi;"
      "  grep SigIgn /proc/$$/status; echo end; } > '" +
      out.string() + "'";
  const std::string args[] = {"-c", script};
  ASSERT_TRUE(platform_.start("sh", args, {}));  // found on the search path
  const std::string output = awaitOutput(out);
  std::signal(SIGPIPE, previous);
  ::close(leaky);

  EXPECT_TRUE(output.starts_with("closed\n")) << output;
  const std::size_t at = output.find("SigIgn:");
  ASSERT_NE(at, std::string::npos) << output;
  // The mask is hexadecimal with signal n at bit n - 1, so SIGPIPE, 13 on Linux, is 0x1000. The 7
  // is the length of "SigIgn:", and stoul skips the tab after it.
  const unsigned long ignored = std::stoul(output.substr(at + 7), nullptr, 16);
  EXPECT_EQ(ignored & (1ul << (SIGPIPE - 1)), 0u) << output;
  EXPECT_EQ(ignored & (1ul << (SIGCHLD - 1)), 0u) << output;

  // reapLater waits on a detached thread, so an ended child may be a zombie briefly; polling
  // allows about 5 s.
  int zombies = zombieChildren();
  for (int i = 0; i < 250 && zombies != 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    zombies = zombieChildren();
  }
  EXPECT_EQ(zombies, 0);
}

TEST_F(PosixPlatformTest, ChildGetsTheEnvironmentWithTheChangesApplied) {
  ::setenv("VEZIZOV_TEST_KEPT", "kept", 1);
  ::setenv("VEZIZOV_TEST_REPLACED", "old", 1);
  ::setenv("VEZIZOV_TEST_REMOVED", "there", 1);
  ::unsetenv("VEZIZOV_TEST_ADDED");
  const fs::path out = dir_ / "child";
  // ${NAME-unset} prints "unset" only for an absent variable, not an empty one. The grep count
  // must be 1: a second entry would mean the old value was passed on beside the new one.
  const std::string script =
      "{ echo \"$VEZIZOV_TEST_KEPT ${VEZIZOV_TEST_REPLACED-unset} ${VEZIZOV_TEST_REMOVED-unset}"
      " ${VEZIZOV_TEST_ADDED-unset}\"; env | grep -c '^VEZIZOV_TEST_REPLACED='; echo end; } > '" +
      out.string() + "'";
  const std::string args[] = {"-c", script};
  const EnvironmentChange changes[] = {{"VEZIZOV_TEST_REPLACED", "new"},
                                       {"VEZIZOV_TEST_REMOVED", std::nullopt},
                                       {"VEZIZOV_TEST_ADDED", "added"}};
  ASSERT_TRUE(platform_.start("sh", args, changes));
  EXPECT_EQ(awaitOutput(out), "kept new unset added\n1\nend\n");
  // The host's own environment is not touched.
  EXPECT_EQ(platform_.environment("VEZIZOV_TEST_REPLACED"), "old");
  EXPECT_EQ(platform_.environment("VEZIZOV_TEST_REMOVED"), "there");
  EXPECT_EQ(platform_.environment("VEZIZOV_TEST_ADDED"), std::nullopt);
}

}  // namespace
}  // namespace vz::launch
