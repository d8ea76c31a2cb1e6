/*
 * Runs launchWindow on a FakePlatform with the real browser tables and compares what the fake
 * recorded: paths probed, programs started, addresses handed to the shell and environment changes.
 * A test fills the environment and the sets of existing and startable programs, calls launch, then
 * checks the records. The fake records a start before it decides the result, so `started` lists
 * failed attempts too. Records add up over several launches in one test unless fake_ is reset.
 */
#include "launch/launcher.h"

#include "launch/browsers.h"
#include "launch/fake_platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vz::launch {
namespace {

constexpr std::string_view kAddress = "http://127.0.0.1:43871/index.html";

// The Windows candidates in probe order, spelt out in full so that the joining of base and program
// is checked as well.
const std::string kEdge86 = "C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe";
const std::string kChrome86 = "C:\\Program Files (x86)\\Google\\Chrome\\Application\\chrome.exe";
const std::string kEdge = "C:\\Program Files\\Microsoft\\Edge\\Application\\msedge.exe";
const std::string kChrome = "C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe";
const std::string kEdgeLocal =
    "C:\\Users\\u\\AppData\\Local\\Microsoft\\Edge\\Application\\msedge.exe";
const std::string kChromeLocal =
    "C:\\Users\\u\\AppData\\Local\\Google\\Chrome\\Application\\chrome.exe";

std::vector<std::string> appCall(const std::string& program) {
  return {program, "--app=" + std::string(kAddress), "--window-size=1280,810"};
}

class WindowsLauncherTest : public ::testing::Test {
 protected:
  WindowsLauncherTest() {
    fake_.env = {{"ProgramFiles(x86)", "C:\\Program Files (x86)"},
                 {"ProgramFiles", "C:\\Program Files"},
                 {"LOCALAPPDATA", "C:\\Users\\u\\AppData\\Local"}};
  }
  void launch() { launchWindow(fake_, kWindowsBrowsers, kAddress); }
  FakePlatform fake_;
};

TEST_F(WindowsLauncherTest, NothingInstalledProbesSixCandidatesThenTheShell) {
  launch();
  EXPECT_EQ(fake_.probed, (std::vector<std::string>{kEdge86, kChrome86, kEdge, kChrome, kEdgeLocal,
                                                    kChromeLocal}));
  EXPECT_TRUE(fake_.started.empty());
  EXPECT_EQ(fake_.shellOpened, std::vector<std::string>{std::string(kAddress)});
}

TEST_F(WindowsLauncherTest, FirstStartedCandidateWins) {
  // Once the first candidate has started the search ends, so the second startable browser is not
  // even probed.
  fake_.existing = fake_.startable = {kEdge86, kChromeLocal};
  launch();
  EXPECT_EQ(fake_.started, std::vector<std::vector<std::string>>{appCall(kEdge86)});
  EXPECT_EQ(fake_.probed, std::vector<std::string>{kEdge86});
  EXPECT_TRUE(fake_.shellOpened.empty());
}

TEST_F(WindowsLauncherTest, ChromeUnderLocalAppDataAfterTheProgramFilesCandidates) {
  fake_.existing = fake_.startable = {kChromeLocal};
  launch();
  EXPECT_EQ(fake_.probed.size(), 6u);
  EXPECT_EQ(fake_.started, std::vector<std::vector<std::string>>{appCall(kChromeLocal)});
  EXPECT_TRUE(fake_.shellOpened.empty());
}

TEST_F(WindowsLauncherTest, ExistingCandidateThatWillNotStartIsPassedOver) {
  // A folder where Edge should be exists, but cannot be started.
  fake_.existing = {kEdge86, kEdge};
  // Edge exists under both bases but starts only from the second, so `started` holds a failed call
  // and then a successful one. Chrome is absent: it is probed but not started.
  fake_.startable = {kEdge};
  launch();
  EXPECT_EQ(fake_.started,
            (std::vector<std::vector<std::string>>{appCall(kEdge86), appCall(kEdge)}));
  EXPECT_TRUE(fake_.shellOpened.empty());
}

TEST_F(WindowsLauncherTest, TrailingSeparatorsOfABaseAreNotDoubled) {
  // joinPath strips trailing separators of either kind before it adds one, so "D:\" becomes "D:"
  // and then "D:\Microsoft...".
  fake_.env = {{"ProgramFiles(x86)", "C:\\Program Files (x86)\\"},
               {"ProgramFiles", "C:\\Program Files/"},
               {"LOCALAPPDATA", "D:\\"}};
  launch();
  EXPECT_EQ(fake_.probed,
            (std::vector<std::string>{kEdge86, kChrome86, kEdge, kChrome,
                                      "D:\\Microsoft\\Edge\\Application\\msedge.exe",
                                      "D:\\Google\\Chrome\\Application\\chrome.exe"}));
}

TEST_F(WindowsLauncherTest, UnsetEmptyAndRelativeBasesAreSkipped) {
  fake_.env = {{"ProgramFiles", ""}, {"LOCALAPPDATA", "AppData\\Local"}};
  launch();
  EXPECT_TRUE(fake_.probed.empty());
  // "C:" alone means the current folder of that drive and is skipped, while the network share is
  // absolute and gives two candidates. The first launch probed nothing, so `probed` holds this
  // launch alone, but both launches opened the shell.
  fake_.env = {{"ProgramFiles(x86)", "C:"}, {"ProgramFiles", "\\\\server\\apps"}};
  launch();
  EXPECT_EQ(fake_.probed, (std::vector<std::string>{
                              "\\\\server\\apps\\Microsoft\\Edge\\Application\\msedge.exe",
                              "\\\\server\\apps\\Google\\Chrome\\Application\\chrome.exe"}));
  EXPECT_EQ(fake_.shellOpened.size(), 2u);
}

TEST_F(WindowsLauncherTest, LocaleVariablesAreLeftAlone) {
  fake_.env["LANG"] = "C";
  fake_.env["LC_ALL"] = "POSIX";
  // Edge exists but is not startable, so the launch makes both a start and a shell open, and each
  // must be given an empty list of changes.
  fake_.existing = {kEdge86};
  launch();
  EXPECT_EQ(fake_.started, std::vector<std::vector<std::string>>{appCall(kEdge86)});
  EXPECT_EQ(fake_.shellOpened.size(), 1u);
  EXPECT_EQ(fake_.changes, (std::vector<std::vector<EnvironmentChange>>{{}, {}}));
}

TEST_F(WindowsLauncherTest, BrowserVariableIsNotAWindowsConvention) {
  fake_.env["BROWSER"] = "C:\\tools\\browser.exe";
  fake_.startable = {"C:\\tools\\browser.exe"};
  launch();
  EXPECT_TRUE(fake_.started.empty());
  EXPECT_EQ(fake_.shellOpened.size(), 1u);
}

class LinuxLauncherTest : public ::testing::Test {
 protected:
  void launch() { launchWindow(fake_, kLinuxBrowsers, kAddress); }
  FakePlatform fake_;
};

TEST_F(LinuxLauncherTest, EdgeChromeChromiumThenXdgOpen) {
  launch();
  ASSERT_GE(fake_.probed.size(), 3u);
  EXPECT_EQ(fake_.probed[0], "/opt/microsoft/msedge/msedge");
  EXPECT_EQ(fake_.probed[1], "/opt/google/chrome/chrome");
  EXPECT_EQ(fake_.probed[2], "/usr/bin/chromium");
  EXPECT_EQ(fake_.shellOpened, std::vector<std::string>{std::string(kAddress)});

  // Clears the records of the first launch. Chrome then wins by its place in the table; the order
  // written in the next line is lost in a set.
  fake_ = {};
  fake_.existing = fake_.startable = {"/usr/bin/chromium", "/opt/google/chrome/chrome"};
  launch();
  EXPECT_EQ(fake_.started,
            std::vector<std::vector<std::string>>{appCall("/opt/google/chrome/chrome")});
}

TEST_F(LinuxLauncherTest, BrowserVariableComesFirst) {
  fake_.env["BROWSER"] = "/tmp/recorder";
  fake_.startable = {"/tmp/recorder"};
  // The command starts, so no installed path is probed although Chromium could start too. Without
  // "%s" the address becomes the last argument.
  fake_.existing = fake_.startable = {"/tmp/recorder", "/usr/bin/chromium"};
  launch();
  EXPECT_EQ(fake_.started,
            (std::vector<std::vector<std::string>>{{"/tmp/recorder", std::string(kAddress)}}));
  EXPECT_TRUE(fake_.probed.empty());
}

TEST_F(LinuxLauncherTest, BrowserVariableListAndPlaceholders) {
  // Split at ':' this gives "missing", an empty command that is skipped, the firefox command and
  // the open command. In "%%s%s" the first two characters become one '%', the 's' stays, and "%s"
  // becomes the address. The address goes in after the split, so its own colons do not divide a
  // command.
  fake_.env["BROWSER"] = "missing:: firefox --new-window %s :open %%s%s";
  fake_.startable = {"open"};
  launch();
  EXPECT_EQ(fake_.started, (std::vector<std::vector<std::string>>{
                               {"missing", std::string(kAddress)},
                               {"firefox", "--new-window", std::string(kAddress)},
                               {"open", "%s" + std::string(kAddress)},
                           }));
  EXPECT_TRUE(fake_.shellOpened.empty());
}

TEST_F(LinuxLauncherTest, EmptyOrFailingBrowserVariableFallsBackToTheInstalledBrowsers) {
  // The first two values hold no words and yield no command; the third yields one that fails. That
  // failed start is recorded too, so only the last record is compared.
  for (std::string value : {"", " : ", "/nowhere"}) {
    SCOPED_TRACE(value);
    fake_ = {};
    fake_.env["BROWSER"] = value;
    fake_.existing = fake_.startable = {"/usr/bin/chromium"};
    launch();
    EXPECT_EQ(fake_.started.back(), appCall("/usr/bin/chromium"));
  }
}

TEST_F(LinuxLauncherTest, EveryStartGetsAUtf8LocaleUnderTheCLocale) {
  // A BROWSER command, an installed browser and the shell's opener, none of which starts.
  fake_.env = {{"BROWSER", "/nowhere"}, {"LANG", "he_IL.UTF-8"}, {"LC_ALL", "C"}};
  fake_.existing = {"/usr/bin/chromium"};
  launch();
  EXPECT_EQ(fake_.started, (std::vector<std::vector<std::string>>{
                               {"/nowhere", std::string(kAddress)}, appCall("/usr/bin/chromium")}));
  EXPECT_EQ(fake_.shellOpened.size(), 1u);
  // LC_ALL is removed because it would override the new LANG; LANG is overwritten although it was
  // already UTF-8.
  const std::vector<EnvironmentChange> utf8 = {{"LC_ALL", std::nullopt}, {"LANG", "C.UTF-8"}};
  EXPECT_EQ(fake_.changes, (std::vector<std::vector<EnvironmentChange>>{utf8, utf8, utf8}));
}

TEST_F(LinuxLauncherTest, AUtf8LocaleIsLeftAsItIs) {
  fake_.env = {{"LANG", "he_IL.UTF-8"}};
  fake_.existing = fake_.startable = {"/usr/bin/chromium"};
  launch();
  EXPECT_EQ(fake_.started, std::vector<std::vector<std::string>>{appCall("/usr/bin/chromium")});
  // One start with an empty list of changes; an empty outer list would mean that nothing was
  // started.
  EXPECT_EQ(fake_.changes, std::vector<std::vector<EnvironmentChange>>{{}});
}

}  // namespace
}  // namespace vz::launch
