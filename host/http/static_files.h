// The static file handler over the embedded asset tree: "/" is index.html, "/<name>" a file of
// the tree, any path ending in "/index.html" a redirect to "./", everything else 404. A file stored
// compressed goes out as its gzip copy ("Content-Encoding: gzip") to a request whose
// Accept-Encoding accepts it, else as its plain bytes; both carry "Vary: Accept-Encoding". GET
// answers byte ranges of the representation sent; HEAD is answered by the server as GET without
// the content. A file's policy goes out as its Content-Security-Policy header. A stored copy that
// does not inflate gets 500. Read-only after construction, so one instance serves every thread.
#pragma once

#include "assets/asset_tree.h"
#include "http/answer.h"
#include "http/byte_ranges.h"

#include <optional>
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
  // The bytes an answer carries for a file and how they are labelled.
  struct Representation {
    std::optional<std::string_view> bytes;  // nullopt when the stored copy does not inflate
    bool compressed;                        // the gzip copy
    bool varies;                            // the file has two representations
    void describe(Answer& answer) const;    // sets Content-Encoding and Vary
  };
  static Representation representation(const Request& req, const Asset& file);
  Answer serveFile(const Request& req, const Asset& file) const;
  Answer multipart(const Representation& sent, std::string_view type,
                   const std::vector<ByteRange>& parts) const;

  // Constant after construction.
  std::span<const Asset> tree_;
  std::string boundary_;  // separates the parts of multipart/byteranges answers
};

}  // namespace vz::http
