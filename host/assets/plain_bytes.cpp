#include "assets/asset_tree.h"

#include <zlib.h>

#include <map>
#include <mutex>
#include <string>

namespace vz {
namespace {

// Inflates one whole gzip member into `out`; false on any damage or trailing garbage.
bool gunzip(std::string_view in, std::string* out) {
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  stream.avail_in = static_cast<uInt>(in.size());
  char chunk[16384];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    status = inflate(&stream, Z_NO_FLUSH);
    if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) status = Z_DATA_ERROR;
    out->append(chunk, sizeof chunk - stream.avail_out);
  }
  const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
  inflateEnd(&stream);
  return whole;
}

}  // namespace

std::optional<std::string_view> plainBytes(const Asset& file) {
  if (file.gzip.empty()) return file.bytes;
  // Kept per asset; map nodes never move, so the views handed out stay valid.
  static std::mutex mutex;
  static std::map<const Asset*, std::optional<std::string>> inflated;
  const std::lock_guard lock(mutex);
  auto [entry, fresh] = inflated.try_emplace(&file);
  if (fresh) {
    std::string out;
    if (gunzip(file.gzip, &out)) entry->second = std::move(out);
  }
  if (!entry->second) return std::nullopt;
  return std::string_view(*entry->second);
}

}  // namespace vz
