// The news endpoint's view of HTTP: one GET exchange per address, redirects
// included. Implementations: CurlFetcher (libcurl); tests use their own.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace vz::news {

inline constexpr std::string_view kUserAgent = "Vezizov AI Desktop/3.4 (RSS reader)";
inline constexpr std::size_t kBodyLimit = 4'194'304;  // bytes, after decompression
inline constexpr int kMaxRequests = 10;               // per exchange: the first and nine redirected
inline constexpr std::chrono::milliseconds kExchangeTimeout{8000};

struct FetchResult {
  long status = 0;           // of the last response
  std::string body;          // at most kBodyLimit bytes; longer bodies are cut, not failed
  std::string finalAddress;  // the address of the last request, after redirects
};

// Error convention: fetch returns false for an address that cannot be
// requested, a transport or TLS error, a time-out (of the whole exchange),
// too many redirects or a failed read; true with *result filled otherwise,
// whatever the status. An object serves one thread at a time.
class Fetcher {
 public:
  virtual ~Fetcher() = default;
  virtual bool fetch(const std::string& address, FetchResult* result) = 0;
};

}  // namespace vz::news
