#include "news/curl_fetcher.h"

#include "news/curl_library.h"
#include "text/ascii.h"

#include <boost/asio/ip/tcp.hpp>

#include <cstring>
#include <utility>

namespace vz::news {
namespace {

using Clock = std::chrono::steady_clock;

// State of one request, seen by the callbacks.
struct Transfer {
  const CurlLibrary* lib = nullptr;
  CURL* curl = nullptr;
  std::string* body = nullptr;
  std::string location;  // the Location header of the latest response
  long status = 0;
  bool statusRead = false;
  bool stopped = false;  // the body callback ended the transfer on purpose
};

// Keeps the Location header of the latest response (interim and proxy
// responses start afresh with their status line).
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  std::string_view line(data, length);
  if (line.starts_with("HTTP/")) t->location.clear();
  if (ascii::startsWithIgnoringCase(line, "location:")) {
    line.remove_prefix(9);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ' ||
                             line.back() == '\t')) {
      line.remove_suffix(1);
    }
    t->location = std::string(line);
  }
  return length;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  if (!t->statusRead) {
    t->lib->easyGetinfo(t->curl, CURLINFO_RESPONSE_CODE, &t->status);
    t->statusRead = true;
  }
  // Only a 200 body is ever used; redirect and error bodies are not read.
  if (t->status != 200) {
    t->stopped = true;
    return 0;
  }
  const std::size_t room = kBodyLimit - t->body->size();
  if (length > room) {
    t->body->append(data, room);
    t->stopped = true;
    return 0;
  }
  t->body->append(data, length);
  return length;
}

// Ends the transfer once its exchange is cancelled; libcurl calls it about once a second even
// while nothing arrives.
int onProgress(void* cancelled, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(cancelled)->load() ? 1 : 0;
}

// Opens the socket for a connection libcurl is about to make, unless the policy refuses the
// address it resolved; libcurl then tries the name's next address or fails the request.
curl_socket_t openAllowedSocket(void* policy, curlsocktype, curl_sockaddr* address) {
  boost::asio::ip::tcp::endpoint endpoint;
  if (address->addrlen > endpoint.capacity() ||
      (address->family != AF_INET && address->family != AF_INET6)) {
    return CURL_SOCKET_BAD;
  }
  std::memcpy(endpoint.data(), &address->addr, address->addrlen);
  endpoint.resize(address->addrlen);
  if (!static_cast<const ConnectPolicy*>(policy)->allows(endpoint)) return CURL_SOCKET_BAD;
  return ::socket(address->family, address->socktype, address->protocol);
}

}  // namespace

struct CurlFetcher::Handle {
  const CurlLibrary* lib = nullptr;
  CURL* curl = nullptr;
  ~Handle() {
    if (curl != nullptr) lib->easyCleanup(curl);
  }
};

CurlFetcher::CurlFetcher(ConnectPolicy policy, const std::atomic<bool>* cancelled)
    : CurlFetcher(std::move(policy), kExchangeTimeout, "") {
  cancelled_ = cancelled;
}

CurlFetcher::CurlFetcher(ConnectPolicy policy, std::chrono::milliseconds timeout,
                         std::string caFile)
    : CurlFetcher(std::move(policy), timeout, std::move(caFile), systemCurl()) {}

CurlFetcher::CurlFetcher(ConnectPolicy policy, std::chrono::milliseconds timeout,
                         std::string caFile, const CurlLibrary* library)
    : timeout_(timeout),
      caFile_(std::move(caFile)),
      policy_(std::move(policy)),
      handle_(std::make_unique<Handle>()) {
  handle_->lib = library;
  if (library != nullptr) handle_->curl = library->easyInit();
}

CurlFetcher::~CurlFetcher() = default;

bool CurlFetcher::fetch(const std::string& address, FetchResult* result) {
  return fetchFollowingRedirects(*this, timeout_, address, result);
}

bool CurlFetcher::send(const Hop& hop, HopAnswer* answer) {
  CURL* curl = handle_->curl;
  if (curl == nullptr) return false;  // no libcurl, or no handle from it
  if (cancelled_ != nullptr && cancelled_->load()) return false;
  if (!policy_.allowsAddress(hop.address)) return false;
  const CurlLibrary& lib = *handle_->lib;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(hop.deadline - Clock::now());
  if (left.count() <= 0) return false;
  const std::string userAgent(kUserAgent);
  Transfer transfer;
  transfer.lib = &lib;
  transfer.curl = curl;
  transfer.body = &answer->body;
  lib.easyReset(curl);
  lib.easySetopt(curl, CURLOPT_URL, hop.address.c_str());
  lib.easySetopt(curl, CURLOPT_HTTPGET, 1L);
  lib.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  lib.easySetopt(curl, CURLOPT_USERAGENT, userAgent.c_str());
  if (!hop.referer.empty()) lib.easySetopt(curl, CURLOPT_REFERER, hop.referer.c_str());
  lib.easySetopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip");
  lib.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  lib.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib.easySetopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
  lib.easySetopt(curl, CURLOPT_WRITEFUNCTION, onBody);
  lib.easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
  lib.easySetopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
  lib.easySetopt(curl, CURLOPT_HEADERDATA, &transfer);
  lib.easySetopt(curl, CURLOPT_OPENSOCKETFUNCTION, openAllowedSocket);
  lib.easySetopt(curl, CURLOPT_OPENSOCKETDATA, &policy_);
  if (cancelled_ != nullptr) {
    lib.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    lib.easySetopt(curl, CURLOPT_XFERINFODATA, cancelled_);
  }
  if (!caFile_.empty()) {
    lib.easySetopt(curl, CURLOPT_CAINFO, caFile_.c_str());
    lib.easySetopt(curl, CURLOPT_CAPATH, nullptr);
  }
  const CURLcode code = lib.easyPerform(curl);
  if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && transfer.stopped)) return false;
  lib.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &answer->status);
  answer->location = std::move(transfer.location);
  return true;
}

}  // namespace vz::news
