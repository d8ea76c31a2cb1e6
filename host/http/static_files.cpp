/*
 * Answers requests for the files of a fixed asset tree. serve maps the decoded path to an asset
 * name; serveFile then checks the method, picks the gzip or plain bytes, and applies a Range to
 * the bytes picked. One range gives a plain 206, several go through multipart, and everything else
 * gets the whole file or an error. The tree is only viewed, so it must outlive the object.
 */
#include "http/static_files.h"

#include "http/accept_encoding.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>

namespace vz::http {
namespace {

constexpr std::string_view kIndexName = "index.html";
constexpr std::string_view kIndexSuffix = "/index.html";

std::string_view contentType(std::string_view name) {
  if (name.ends_with(".html")) return "text/html; charset=utf-8";
  if (name.ends_with(".png")) return "image/png";
  return "application/octet-stream";
}

// Draws four 32-bit words and writes each as eight hex digits, giving 32 characters. Randomness
// makes it very unlikely that the boundary occurs inside a file's bytes.
std::string randomBoundary() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device device;
  std::string boundary;
  for (int i = 0; i < 4; ++i) {
    std::uint32_t word = device();
    for (int j = 0; j < 8; ++j, word >>= 4) boundary.push_back(kHex[word & 15]);
  }
  return boundary;
}

// `last` is inclusive: first 0 and last 99 of 500 bytes give "bytes 0-99/500".
std::string contentRange(const ByteRange& part, std::size_t length) {
  return "bytes " + std::to_string(part.first) + "-" + std::to_string(part.last) + "/" +
         std::to_string(length);
}

// Range is only defined for GET (RFC 9110 section 14.2). If-Range can never match: the files carry
// neither a modification time nor an entity tag, so a conditional range gets the whole file.
bool rangeApplies(const Request& req) {
  if (req.method() != beast_http::verb::get || req.count(beast_http::field::if_range) != 0) {
    return false;
  }
  // More than one Range field counts as none, so the whole file is sent.
  return req.count(beast_http::field::range) == 1;
}

// Every Accept-Encoding field of the request joined into one list (empty members are skipped);
// empty when it has none, which accepts only the plain bytes.
std::string acceptEncoding(const Request& req) {
  std::string values;
  for (auto [it, end] = req.equal_range(beast_http::field::accept_encoding); it != end; ++it) {
    // The comma goes before each value, so "gzip" and "br" become ",gzip,br"; the empty first
    // member does no harm.
    values.append(",").append(it->value().data(), it->value().size());
  }
  return values;
}

}  // namespace

void StaticFiles::Representation::describe(Answer& answer) const {
  if (compressed) answer.head.set(beast_http::field::content_encoding, "gzip");
  // Set for the plain bytes too: a cache must know that another Accept-Encoding could have brought
  // the gzip form.
  if (varies) answer.head.set(beast_http::field::vary, "Accept-Encoding");
}

// A file without a gzip form has a single representation and does not vary. Otherwise the request
// chooses between the stored gzip bytes and the plain ones from plainBytes, which may be absent;
// callers must test `bytes` before using it.
StaticFiles::Representation StaticFiles::representation(const Request& req, const Asset& file) {
  if (file.gzip.empty()) return {file.bytes, false, false};
  if (acceptsGzip(acceptEncoding(req))) return {file.gzip, true, true};
  return {plainBytes(file), false, true};
}

StaticFiles::StaticFiles(std::span<const Asset> tree) : tree_(tree), boundary_(randomBoundary()) {}

Answer StaticFiles::serve(const Request& req, std::string_view path) const {
  // Tested before the lookup and the method, so any path with this ending is redirected, whether
  // or not the tree holds it. The relative "./" leads to the same directory: "/a/index.html" goes
  // to "/a/".
  if (path.ends_with(kIndexSuffix)) {
    Answer answer;
    answer.head.result(beast_http::status::moved_permanently);
    answer.head.set(beast_http::field::location, "./");
    return answer;
  }
  // Asset names have no leading '/', and substr(1) is valid because decodePath only yields paths
  // that start with one.
  const std::string_view name = path == "/" ? kIndexName : path.substr(1);
  for (const Asset& file : tree_) {
    // Names are compared whole and nothing is looked up on disk, so a path with ".." simply
    // matches no asset unless one has that very name.
    if (file.name == name) return serveFile(req, file);
  }
  return textAnswer(beast_http::status::not_found, "404 page not found\n");
}

Answer StaticFiles::serveFile(const Request& req, const Asset& file) const {
  const auto method = req.method();
  if (method != beast_http::verb::get && method != beast_http::verb::head) {
    return methodNotAllowed("GET, HEAD");
  }
  const Representation sent = representation(req, file);
  if (!sent.bytes) {
    return textAnswer(beast_http::status::internal_server_error, "stored file damaged\n");
  }
  const std::string_view bytes = *sent.bytes;
  const std::string_view type = contentType(file.name);
  Answer answer;
  sent.describe(answer);
  answer.head.set(beast_http::field::accept_ranges, "bytes");
  answer.head.set(beast_http::field::content_type, type);
  if (!file.policy.empty()) {
    answer.head.set("Content-Security-Policy", file.policy);
  }
  answer.body = bytes;
  if (!rangeApplies(req)) return answer;

  // Offsets count within the representation being sent, so for a gzip answer they are positions in
  // the compressed bytes.
  const RangeSelection selection = selectRanges(req[beast_http::field::range], bytes.size());
  switch (selection.kind) {
    case RangeSelection::Kind::kWhole:
      // The answer built so far already holds the whole file with its default status.
      return answer;
    case RangeSelection::Kind::kUnsatisfiable: {
      Answer refused =
          textAnswer(beast_http::status::range_not_satisfiable, "range not satisfiable\n");
      refused.head.set(beast_http::field::content_range, "bytes */" + std::to_string(bytes.size()));
      // Only Vary is repeated here, not Content-Encoding, because this body is plain text and not
      // the file.
      if (sent.varies) refused.head.set(beast_http::field::vary, "Accept-Encoding");
      return refused;
    }
    case RangeSelection::Kind::kParts:
      break;
  }
  // A single range is sent bare with Content-Range in the head; front() below relies on kParts
  // coming with at least one part.
  if (selection.parts.size() > 1) return multipart(sent, type, selection.parts);
  const ByteRange& part = selection.parts.front();
  answer.head.result(beast_http::status::partial_content);
  answer.head.set(beast_http::field::content_range, contentRange(part, bytes.size()));
  // Both ends are included, hence the + 1: first 10 and last 19 make 10 bytes.
  answer.body = bytes.substr(part.first, part.last - part.first + 1);
  return answer;
}

Answer StaticFiles::multipart(const Representation& sent, std::string_view type,
                              const std::vector<ByteRange>& parts) const {
  const std::string_view bytes = *sent.bytes;
  std::string body;
  for (const ByteRange& part : parts) {
    // The line break before "--" belongs to the delimiter and not to the part before it, so a
    // part's bytes are sent without any addition.
    body.append("\r\n--").append(boundary_).append("\r\n");
    body.append("Content-Type: ").append(type).append("\r\n");
    body.append("Content-Range: ").append(contentRange(part, bytes.size())).append("\r\n\r\n");
    body.append(bytes.substr(part.first, part.last - part.first + 1));
  }
  // The "--" after the boundary marks the end of the last part.
  body.append("\r\n--").append(boundary_).append("--\r\n");
  Answer answer;
  answer.head.result(beast_http::status::partial_content);
  sent.describe(answer);
  answer.head.set(beast_http::field::accept_ranges, "bytes");
  // Must name the same boundary_ as the delimiters in the body, or a client could not split the
  // parts.
  answer.head.set(beast_http::field::content_type, "multipart/byteranges; boundary=" + boundary_);
  answer.body = std::move(body);
  return answer;
}

}  // namespace vz::http
