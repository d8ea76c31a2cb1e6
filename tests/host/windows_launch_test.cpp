// The Windows executable's launcher under Wine: which of the six browser candidates it starts,
// and the shell's web handler when none starts. scripts/test-windows.sh installs the recorder as
// Edge under "ProgramFiles(x86)" and as the prefix's handler of http addresses
// (C:\vezizov-test\shell-open.exe); each test rearranges the candidates and puts Edge back.
#include "host_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace vz::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kStartAddress = "http://127.0.0.1:43871/index.html";
constexpr std::string_view kAppArguments =
    " --app=http://127.0.0.1:43871/index.html --window-size=1280,810";

class WindowsLaunch : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* prefix = std::getenv("WINEPREFIX");
    if (!underWine() || prefix == nullptr) GTEST_SKIP() << "not the Windows executable";
    const fs::path drive = fs::path(prefix) / "drive_c";
    recorder_ = drive / "vezizov-test" / "shell-open.exe";
    edgeX86_ = drive / "Program Files (x86)" / "Microsoft" / "Edge" / "Application" / "msedge.exe";
    for (const fs::directory_entry& user : fs::directory_iterator(drive / "users")) {
      if (user.path().filename() != "Public") localAppData_ = user.path() / "AppData" / "Local";
    }
    ASSERT_TRUE(fs::exists(recorder_) && fs::exists(edgeX86_) && !localAppData_.empty())
        << "the Wine prefix was not prepared by scripts/test-windows.sh";
    chromeLocal_ = localAppData_ / "Google" / "Chrome" / "Application" / "chrome.exe";
    fs::remove(edgeX86_);
  }

  void TearDown() override {
    if (recorder_.empty()) return;
    fs::remove_all(edgeX86_);
    fs::remove(chromeLocal_);
    fs::copy_file(recorder_, edgeX86_);
  }

  // Starts the host once and answers the one line its window opening left.
  static std::string launched() {
    Scratch scratch;
    HostProcess host(scratch);
    EXPECT_TRUE(host.awaitListening());
    const std::vector<std::string> lines = scratch.awaitRecorded(1);
    return lines.empty() ? "" : lines.front();
  }

  fs::path recorder_, edgeX86_, localAppData_, chromeLocal_;
};

TEST_F(WindowsLaunch, FolderAndMissingCandidatesArePassedOverUntilChromeUnderLocalAppData) {
  fs::create_directories(edgeX86_);  // exists, but cannot be started
  fs::create_directories(chromeLocal_.parent_path());
  fs::copy_file(recorder_, chromeLocal_);
  const std::string line = launched();
  EXPECT_TRUE(line.starts_with(R"(C:\users\)")) << line;
  EXPECT_TRUE(line.ends_with(R"(\AppData\Local\Google\Chrome\Application\chrome.exe)" +
                             std::string(kAppArguments)))
      << line;
}

TEST_F(WindowsLaunch, WithoutABrowserTheShellOpensTheAddress) {
  EXPECT_EQ(launched(), R"(C:\vezizov-test\shell-open.exe )" + std::string(kStartAddress));
}

}  // namespace
}  // namespace vz::testing
