// The read-only file tree served by the static handler, compiled into the executable by a build
// step (tools/embed_assets.cpp writes its definition). Names have no leading slash and no folders.
#pragma once

#include <span>
#include <string_view>

namespace vz {

struct Asset {
  std::string_view name;
  std::string_view bytes;
  // The Content-Security-Policy sent with the file; empty for a file that has none.
  std::string_view policy = {};
};

// The embedded files. The storage is static and never changes, so the views stay valid for the
// life of the process and may be read from any thread.
std::span<const Asset> assetTree();

// The file called `name` exactly, or nullptr when the tree has none.
const Asset* findAsset(std::string_view name);

}  // namespace vz
