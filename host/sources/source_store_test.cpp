/*
 * Runs the store against real files in a fresh temporary folder. Most tests bring the disk into
 * some state, build a store on it, and then look both at what the store reports and at the bytes
 * left behind. A restart is played by building a second DiskSourceFile and store on the same
 * folder, so whatever the second one knows must have come from the file. The last test covers how
 * the configuration folder is chosen from the environment.
 */
#include "sources/source_store.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vz::sources {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The folder under root_ is only named here, not created: tests that need it beforehand make it
// themselves, and in the others the first save has to.
class SourceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/vezizov-sources-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    root_ = name;
    folder_ = root_ / "config" / "vezizov-ai";
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path file() const { return folder_ / kFileName; }

  fs::path root_;
  fs::path folder_;
};

TEST_F(SourceStoreTest, ChangesAreKeptAcrossStarts) {
  {
    // The store keeps a reference to the disk object, so the disk is declared first and destroyed
    // last. The inner scope ends both before the second start.
    DiskSourceFile disk(folder_);
    SourceStore store(disk);
    EXPECT_TRUE(store.sources().empty());
    EXPECT_EQ(store.setAside(), "");
    EXPECT_FALSE(store.add("A", "https://a.example/feed", false).unsaved);
    EXPECT_FALSE(store.add("B", "https://b.example/feed", false).unsaved);
    EXPECT_EQ(store.rename("u2", "Bee").problem, Problem::none);
    EXPECT_EQ(store.reorder({"u2", "u1"}).problem, Problem::none);
  }
  DiskSourceFile disk(folder_);
  SourceStore store(disk);
  ASSERT_EQ(store.sources().size(), 2u);
  EXPECT_EQ(store.sources()[0].title, "Bee");
  EXPECT_EQ(store.find("u1")->address, "https://a.example/feed");
  // The temporary file must be gone once a change has been saved.
  EXPECT_FALSE(fs::exists(folder_ / "sources.json.new"));
}

// A crash after the new text is written but before the rename leaves the old file, which the
// next start reads; the stray temporary file does not stop the next write.
TEST_F(SourceStoreTest, ACrashBeforeTheRenameLeavesTheOldFile) {
  {
    DiskSourceFile disk(folder_);
    SourceStore store(disk);
    store.add("A", "https://a.example/feed", false);
  }
  const std::string before = contents(file());
  {
    DiskSourceFile disk(folder_);
    SourceList more = *SourceList::fromFile(before);
    more.add("B", "https://b.example/feed", false, nullptr);
    // Doing only the first half of a save stands in for the crash: the text with B is on disk
    // under the temporary name, but the real file still holds A alone.
    ASSERT_TRUE(disk.writeTemporary(more.toFile()));
  }
  EXPECT_EQ(contents(file()), before);
  DiskSourceFile disk(folder_);
  SourceStore store(disk);
  ASSERT_EQ(store.sources().size(), 1u);
  EXPECT_FALSE(store.add("C", "https://c.example/feed", false).unsaved);
  DiskSourceFile again(folder_);
  // The two are A and C. A third source here would mean that the stray text with B had found its
  // way into the file.
  EXPECT_EQ(SourceStore(again).sources().size(), 2u);
}

TEST_F(SourceStoreTest, ACorruptFileIsSetAsideAndReported) {
  fs::create_directories(folder_);
  write(file(), "{\"version\":1,\"next\":2,\"sources\":[{\"id\":");
  // The first numbered name is taken, so the corrupt file has to go to number 2 and leave the
  // earlier one alone.
  write(folder_ / "sources.json.unreadable-1", "an earlier one");
  DiskSourceFile disk(folder_);
  SourceStore store(disk);
  EXPECT_TRUE(store.sources().empty());
  const fs::path aside = folder_ / "sources.json.unreadable-2";
  EXPECT_EQ(store.setAside(), aside.string());
  EXPECT_EQ(contents(aside), "{\"version\":1,\"next\":2,\"sources\":[{\"id\":");
  EXPECT_EQ(contents(folder_ / "sources.json.unreadable-1"), "an earlier one");
  EXPECT_FALSE(store.add("A", "https://a.example/feed", false).unsaved);
  // The add has written a new sources file by now; the copy set aside must still hold the old
  // bytes.
  EXPECT_EQ(contents(aside), "{\"version\":1,\"next\":2,\"sources\":[{\"id\":");
}

// A file that can be neither read nor moved is never written over: every change is refused.
TEST_F(SourceStoreTest, AFileThatCannotBeSetAsideIsNeverOverwritten) {
  fs::create_directories(folder_);
  // A folder where the file should be: reading it fails, and it cannot be linked aside.
  fs::create_directory(file());
  DiskSourceFile disk(folder_);
  SourceStore store(disk);
  // With nothing moved, setAside names the file itself, which is the constructor's fallback.
  EXPECT_EQ(store.setAside(), file().string());
  const Change change = store.add("A", "https://a.example/feed", false);
  EXPECT_TRUE(change.unsaved);
  EXPECT_TRUE(change.sources.empty());
  EXPECT_TRUE(fs::is_directory(file()));
}

TEST_F(SourceStoreTest, AFailedWriteChangesNothing) {
  DiskSourceFile disk(folder_);
  SourceStore store(disk);
  store.add("A", "https://a.example/feed", false);
  // Without write permission no file can be created or renamed in the folder, though it can still
  // be read.
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  const Change change = store.add("B", "https://b.example/feed", false);
  // Permissions come back before any check or skip can leave the test, so that TearDown is able to
  // delete the folder.
  fs::permissions(folder_, fs::perms::owner_all);
  if (::geteuid() == 0) GTEST_SKIP() << "root writes whatever the folder's permissions";
  EXPECT_TRUE(change.unsaved);
  EXPECT_EQ(store.sources().size(), 1u);
}

TEST_F(SourceStoreTest, NoConfigurationFolderMeansNothingIsKept) {
  DiskSourceFile disk{fs::path()};
  SourceStore store(disk);
  EXPECT_TRUE(store.sources().empty());
  // The request itself is fine, so the failure shows as unsaved and not as a problem.
  EXPECT_TRUE(store.add("A", "https://a.example/feed", false).unsaved);
}

TEST(ConfigFolder, FollowsTheEnvironment) {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // The values are copied because setenv may change or free the text that getenv pointed to. The
  // pointers are used later only to tell a variable that was unset from an empty one.
  const std::string savedXdg = xdg != nullptr ? xdg : "";
  const std::string savedHome = home != nullptr ? home : "";
  ::setenv("XDG_CONFIG_HOME", "/x/conf", 1);
  ::setenv("HOME", "/home/u", 1);
  EXPECT_EQ(configFolder(), fs::path("/x/conf/vezizov-ai"));
  ::setenv("XDG_CONFIG_HOME", "relative", 1);
  // A relative XDG_CONFIG_HOME is ignored as if it were unset, so the folder falls back to .config
  // under HOME.
  EXPECT_EQ(configFolder(), fs::path("/home/u/.config/vezizov-ai"));
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(configFolder(), fs::path("/home/u/.config/vezizov-ai"));
  ::unsetenv("HOME");
  EXPECT_EQ(configFolder(), fs::path());
  if (xdg != nullptr) ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  if (home != nullptr) ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace vz::sources
