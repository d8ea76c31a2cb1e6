// Fetcher over WinHTTP, the Windows HTTP stack. It sends each request of an exchange, and the
// shared redirect loop (redirects.h) follows the redirects: GET with the endpoint's User-Agent,
// gzip accepted and decoded by WinHTTP before the body limit (where WinHTTP can decode it), the
// proxy of the system's settings, certificates checked against the Windows trust store, no
// cookies.
// Every address is checked against its ConnectPolicy before it is requested (allowsAddress: the
// request may go to a proxy), and every connection it opens as soon as WinHTTP reports the
// address it reached, before a byte of the request is sent (WinHTTP has no hook before the socket
// connects); a refused one is closed there and fails the exchange.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "news/connect_policy.h"
#include "news/fetcher.h"
#include "news/redirects.h"

namespace vz::news {

class WinHttpFetcher final : public Fetcher, private RequestSender {
 public:
  // Production: kExchangeTimeout. Once `*cancelled` (when given) is true, the body being read
  // stops at its next piece and every later request fails at once; a request waiting for its
  // answer's head waits on (WinHTTP's waits cannot be cut short from here). REQUIRES:
  // `cancelled` outlives the fetcher.
  explicit WinHttpFetcher(ConnectPolicy policy, const std::atomic<bool>* cancelled = nullptr);
  // For tests only: another time-out. Certificates are always checked against the system
  // store.
  WinHttpFetcher(ConnectPolicy policy, std::chrono::milliseconds timeout);
  ~WinHttpFetcher() override;
  WinHttpFetcher(const WinHttpFetcher&) = delete;
  WinHttpFetcher& operator=(const WinHttpFetcher&) = delete;

  bool fetch(const std::string& address, FetchResult* result) override;

  // Whether this system's WinHTTP decodes gzip (Windows 8.1 and later); gzip is asked for only
  // then.
  bool decodesGzip() const;

 private:
  bool send(const Hop& hop, HopAnswer* answer) override;

  struct Session;
  // constant after construction
  const std::chrono::milliseconds timeout_;
  const ConnectPolicy policy_;
  const std::atomic<bool>* cancelled_ = nullptr;
  std::unique_ptr<Session> session_;  // one connection pool for the fetcher's life
};

}  // namespace vz::news
