// The read-only file tree served by the static handler, compiled into the executable by a build
// step (tools/embed_assets.cpp writes its definition). Names have no leading slash and no folders.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace vz {

// A big text file is stored only gzip-compressed: `gzip` holds it and `bytes` is empty. Any other
// file is stored as it is: `bytes` holds it and `gzip` is empty.
struct Asset {
  std::string_view name;
  std::string_view bytes;
  // The Content-Security-Policy sent with the file; empty for a file that has none.
  std::string_view policy = {};
  std::string_view gzip = {};
};

// The embedded files. The storage is static and never changes, so the views stay valid for the
// life of the process and may be read from any thread.
std::span<const Asset> assetTree();

// The file called `name` exactly, or nullptr when the tree has none.
const Asset* findAsset(std::string_view name);

// The file's own content: `bytes`, or `gzip` inflated on the first call for that asset and kept
// for the life of the process. nullopt when `gzip` is not a valid gzip stream. Thread-safe.
// REQUIRES: `file` lives as long as the process (the tree's entries do).
std::optional<std::string_view> plainBytes(const Asset& file);

}  // namespace vz
