// The redirect loop every fetcher shares, platform-free: which statuses redirect, how Location
// resolves, the Referer rule and the one deadline over all requests of an exchange. It drives a
// platform's HTTP stack through RequestSender, one request at a time, so tests can script it.
#pragma once

#include "news/fetcher.h"

#include <chrono>
#include <string>

namespace vz::news {

// One GET request of an exchange.
struct Hop {
  std::string address;                             // absolute http or https address
  std::string referer;                             // empty: no Referer field
  std::chrono::steady_clock::time_point deadline;  // of the whole exchange; not yet passed
};

// What one request gave.
struct HopAnswer {
  long status = 0;
  std::string location;  // the Location field (trimmed); empty when there is none
  std::string body;      // for 200 only: at most kBodyLimit bytes, longer ones cut
};

// A platform's HTTP stack as the loop sees it: one GET with the endpoint's User-Agent, no
// redirect followed, no cookies, done or given up by the hop's deadline; false for an address it
// cannot request, a refused connection, a transport or TLS error, a time-out or a failed read.
class RequestSender {
 public:
  virtual bool send(const Hop& hop, HopAnswer* answer) = 0;

 protected:
  ~RequestSender() = default;
};

// 301, 302, 303, 307 and 308.
bool isRedirect(long status);

// The absolute form of `location` (a Location value) against `current`, with spaces and other
// bytes that cannot stand in an address percent-encoded, as browsers do; empty when either does
// not parse.
std::string resolveLocation(const std::string& current, const std::string& location);

// The Referer for a request that follows `previous`: the previous address without credentials
// or fragment; empty when going from https to http.
std::string refererFor(const std::string& previous, const std::string& next);

// One exchange over `sender` (Fetcher::fetch's contract): at most kMaxRequests requests, the
// first to `address`, each redirect (with a Location) followed with the previous address as
// Referer, all of them within `timeout`.
bool fetchFollowingRedirects(RequestSender& sender, std::chrono::milliseconds timeout,
                             const std::string& address, FetchResult* result);

}  // namespace vz::news
