// The static file handler over the embedded asset tree: "/" is index.html, "/<name>" a file of
// the tree, any path ending in "/index.html" a redirect to "./", everything else 404. GET answers
// byte ranges; HEAD is answered by the server as GET without the content. A file's policy goes out
// as its Content-Security-Policy header. Read-only after construction, so one instance serves
// every thread.
#pragma once

#include "assets/asset_tree.h"
#include "http/answer.h"
#include "http/byte_ranges.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vz::http {

class StaticFiles final {
 public:
  // REQUIRES: `tree` outlives this object.
  explicit StaticFiles(std::span<const Asset> tree);

  // The answer for `req` whose decoded path is `path` (starting with '/').
  Answer serve(const Request& req, std::string_view path) const;

 private:
  Answer serveFile(const Request& req, const Asset& file) const;
  Answer multipart(const Asset& file, std::string_view type,
                   const std::vector<ByteRange>& parts) const;

  // Constant after construction.
  std::span<const Asset> tree_;
  std::string boundary_;  // separates the parts of multipart/byteranges answers
};

}  // namespace vz::http
