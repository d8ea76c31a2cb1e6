// Fetcher over libcurl. It sends each request of an exchange, and the shared redirect loop
// (redirects.h) follows the redirects: GET with the endpoint's User-Agent, gzip accepted and
// decoded before the body limit, proxies from the standard environment variables, certificates
// checked against the system trust store, no cookies. libcurl is loaded by the first fetcher made
// (curl_library.h); without it every fetch fails, so the endpoint answers 502.
// Every address is checked against its ConnectPolicy before it is requested (allowsAddress: the
// request may go to a proxy), and every connection it opens before it is opened; a refused one
// fails the exchange.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "news/connect_policy.h"
#include "news/fetcher.h"
#include "news/redirects.h"

namespace vz::news {

struct CurlLibrary;

class CurlFetcher final : public Fetcher, private RequestSender {
 public:
  // Production: kExchangeTimeout and the system trust store. Once `*cancelled` (when given) is
  // true, the request under way ends within about a second and every later one fails at once.
  // REQUIRES: `cancelled` outlives the fetcher.
  explicit CurlFetcher(ConnectPolicy policy, const std::atomic<bool>* cancelled = nullptr);
  // For tests only: another time-out, and a CA bundle file trusted instead of
  // the system store (empty: the system store).
  CurlFetcher(ConnectPolicy policy, std::chrono::milliseconds timeout, std::string caFile);
  // For tests only: as above over `library` instead of the system's libcurl;
  // nullptr stands for a system without it. REQUIRES: `library` outlives
  // the fetcher.
  CurlFetcher(ConnectPolicy policy, std::chrono::milliseconds timeout, std::string caFile,
              const CurlLibrary* library);
  ~CurlFetcher() override;
  CurlFetcher(const CurlFetcher&) = delete;
  CurlFetcher& operator=(const CurlFetcher&) = delete;

  bool fetch(const std::string& address, FetchResult* result) override;

 private:
  bool send(const Hop& hop, HopAnswer* answer) override;

  struct Handle;
  // constant after construction
  const std::chrono::milliseconds timeout_;
  const std::string caFile_;
  const ConnectPolicy policy_;
  const std::atomic<bool>* cancelled_ = nullptr;
  std::unique_ptr<Handle> handle_;  // one connection cache for the fetcher's life
};

}  // namespace vz::news
