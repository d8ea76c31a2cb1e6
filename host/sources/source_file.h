// Where the user's source list lives on disk, and the three things done with that file. The
// interface lets the store be tested without a disk; DiskSourceFile is the real one, with one
// body per platform (source_file_posix.cpp, source_file_win.cpp).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vz::sources {

inline constexpr std::string_view kFileName = "sources.json";

enum class ReadResult { ok, missing, failed };

class SourceFile {
 public:
  virtual ~SourceFile() = default;
  // The whole file into *text; missing when there is no file, failed when it cannot be read.
  virtual ReadResult read(std::string* text) = 0;
  // Puts `text` in place of the file so that a crash at any moment leaves either the old file or
  // the new one whole: a temporary file beside it, written and flushed to the disk, then renamed
  // over it. Makes the folder when it is missing. False when any step fails; the old file stays.
  virtual bool replace(std::string_view text) = 0;
  // Renames the file to a new name beside it that no file has, given back in *kept (the full
  // path). False when that fails; the file is then left as it is.
  virtual bool setAside(std::string* kept) = 0;
  // The file's full path, UTF-8, as the user would look for it.
  virtual std::string name() const = 0;
};

class DiskSourceFile final : public SourceFile {
 public:
  // The file kFileName in `folder`. An empty `folder` (the environment names no configuration
  // folder) holds no file, and nothing can be written to it.
  explicit DiskSourceFile(std::filesystem::path folder);

  ReadResult read(std::string* text) override;
  bool replace(std::string_view text) override;
  bool setAside(std::string* kept) override;
  std::string name() const override;

  // The two steps of replace, apart so that a test can stop between them as a crash would:
  // the temporary file written and flushed, then renamed over the file.
  bool writeTemporary(std::string_view text);
  bool commitTemporary();

 private:
  // Renames `from` to `to`, which no file has; never replaces a file.
  static bool moveAside(const std::filesystem::path& from, const std::filesystem::path& to);

  // constant after construction
  std::filesystem::path folder_;
  std::filesystem::path path_;
  std::filesystem::path temporary_;
};

// The user's configuration folder for this program: $XDG_CONFIG_HOME/vezizov-ai when that is an
// absolute path, else $HOME/.config/vezizov-ai; on Windows %APPDATA%\vezizov-ai. Empty when the
// environment names none.
std::filesystem::path configFolder();

}  // namespace vz::sources
