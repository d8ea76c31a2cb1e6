#include "news/winhttp_fetcher.h"

#include "text/ascii.h"
#include "text/utf16_win.h"

#include <boost/url/parse.hpp>

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

namespace vz::news {
namespace {

using Clock = std::chrono::steady_clock;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// A WinHTTP handle closed when it goes out of scope, unless it was closed already.
class Handle final {
 public:
  explicit Handle(HINTERNET handle = nullptr) : handle_(handle) {}
  ~Handle() {
    if (handle_ != nullptr) ::WinHttpCloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HINTERNET get() const { return handle_; }
  // Forgets a handle that was closed elsewhere; its value may already name another handle.
  void forget() { handle_ = nullptr; }

 private:
  HINTERNET handle_;
};

using text::narrow;
using text::wide;

// What WinHTTP needs of an address: host, port, the path and query as sent, and the scheme.
struct Target {
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring pathAndQuery;
  bool secure = false;
};

std::optional<Target> targetOf(const std::string& address) {
  const auto parsed = boost::urls::parse_uri(address);
  if (!parsed) return std::nullopt;
  Target target;
  if (parsed->scheme_id() == boost::urls::scheme::https) {
    target.secure = true;
  } else if (parsed->scheme_id() != boost::urls::scheme::http) {
    return std::nullopt;
  }
  std::optional<std::wstring> host = wide(parsed->host_address());
  if (!host || host->empty()) return std::nullopt;
  target.host = std::move(*host);
  if (parsed->has_port()) {
    if (parsed->port_number() == 0) return std::nullopt;
    target.port = parsed->port_number();
  } else {
    target.port = target.secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
  }
  // The request target as a browser sends it: the path ("/" when empty) and the query.
  const std::string_view encodedPath = parsed->encoded_path();
  std::string path = encodedPath.empty() ? std::string("/") : std::string(encodedPath);
  if (parsed->has_query()) path.append("?").append(parsed->encoded_query());
  std::optional<std::wstring> widePath = wide(path);
  if (!widePath) return std::nullopt;
  target.pathAndQuery = std::move(*widePath);
  return target;
}

// What the status callback needs for the request being sent on this thread: the policy, the
// port asked for, and whether the connection it opened was refused. A synchronous WinHTTP calls
// back on the thread that sends.
struct ConnectCheck {
  const ConnectPolicy* policy;
  INTERNET_PORT port;
  bool refused = false;
};
thread_local ConnectCheck* currentCheck = nullptr;

// Checks each new connection against the policy as WinHTTP reports the address it reached (a
// proxy's, when one is used). Closing the request handle in the callback is how WinHTTP is told
// to abandon a request.
void CALLBACK onStatus(HINTERNET request, DWORD_PTR, DWORD status, LPVOID info, DWORD) {
  ConnectCheck* check = currentCheck;
  if (status != WINHTTP_CALLBACK_STATUS_CONNECTED_TO_SERVER || check == nullptr) return;
  std::string ip = info == nullptr ? "" : narrow(static_cast<const wchar_t*>(info));
  if (ip.size() > 1 && ip.front() == '[') ip = ip.substr(1, ip.size() - 2);
  boost::system::error_code ec;
  const asio::ip::address address = asio::ip::make_address(ip, ec);
  if (!ec && check->policy->allows(tcp::endpoint(address, check->port))) return;
  check->refused = true;
  ::WinHttpCloseHandle(request);
}

// Milliseconds left before `deadline`, at least 1 while any remain; 0 once it has passed.
int millisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

std::optional<std::wstring> queryHeader(HINTERNET request, DWORD which) {
  DWORD size = 0;
  ::WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER,
                        &size, WINHTTP_NO_HEADER_INDEX);
  if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return std::nullopt;
  std::wstring value(size / sizeof(wchar_t), L'\0');
  if (!::WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &size,
                             WINHTTP_NO_HEADER_INDEX))
    return std::nullopt;
  value.resize(size / sizeof(wchar_t));
  return value;
}

// Reads a 200 body into `body`, cut at kBodyLimit. Each read may wait only for what is left of
// the exchange's time, so a server that trickles bytes cannot stretch it; a cancelled exchange
// stops between reads.
bool readBody(HINTERNET request, Clock::time_point deadline, const std::atomic<bool>* cancelled,
              std::string* body) {
  while (body->size() < kBodyLimit) {
    if (cancelled != nullptr && cancelled->load()) return false;
    const int left = millisecondsLeft(deadline);
    if (left == 0) return false;
    ::WinHttpSetTimeouts(request, left, left, left, left);
    const DWORD room = static_cast<DWORD>(std::min<std::size_t>(kBodyLimit - body->size(), 65536));
    const std::size_t had = body->size();
    body->resize(had + room);
    DWORD read = 0;
    if (!::WinHttpReadData(request, body->data() + had, room, &read)) {
      body->resize(had);
      return false;
    }
    body->resize(had + read);
    if (read == 0) return true;
  }
  return true;
}

}  // namespace

struct WinHttpFetcher::Session {
  HINTERNET handle = nullptr;
  bool decodesGzip = false;
  ~Session() {
    if (handle != nullptr) ::WinHttpCloseHandle(handle);
  }
};

WinHttpFetcher::WinHttpFetcher(ConnectPolicy policy, const std::atomic<bool>* cancelled)
    : WinHttpFetcher(std::move(policy), kExchangeTimeout) {
  cancelled_ = cancelled;
}

WinHttpFetcher::WinHttpFetcher(ConnectPolicy policy, std::chrono::milliseconds timeout)
    : timeout_(timeout), policy_(std::move(policy)), session_(std::make_unique<Session>()) {
  const std::optional<std::wstring> userAgent = wide(kUserAgent);
  // The system's proxy settings (automatic configuration included); systems before Windows 8.1
  // know only the statically configured proxy.
  session_->handle = ::WinHttpOpen(userAgent->c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                   WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
  if (session_->handle == nullptr) {
    session_->handle = ::WinHttpOpen(userAgent->c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                     WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
  }
  if (session_->handle == nullptr) return;
  // Handles made from the session inherit the callback.
  if (::WinHttpSetStatusCallback(session_->handle, onStatus,
                                 WINHTTP_CALLBACK_FLAG_CONNECT_TO_SERVER,
                                 0) == WINHTTP_INVALID_STATUS_CALLBACK) {
    ::WinHttpCloseHandle(session_->handle);
    session_->handle = nullptr;
    return;
  }
  DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
  ::WinHttpSetOption(session_->handle, WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never);
  // WinHTTP then asks for gzip and decodes it, so the body limit counts decoded bytes. Where
  // it cannot decode (before Windows 8.1, or Wine), gzip is not asked for at all.
  DWORD gzip = WINHTTP_DECOMPRESSION_FLAG_GZIP;
  session_->decodesGzip =
      ::WinHttpSetOption(session_->handle, WINHTTP_OPTION_DECOMPRESSION, &gzip, sizeof gzip) != 0;
}

WinHttpFetcher::~WinHttpFetcher() = default;

bool WinHttpFetcher::decodesGzip() const { return session_->decodesGzip; }

bool WinHttpFetcher::fetch(const std::string& address, FetchResult* result) {
  return fetchFollowingRedirects(*this, timeout_, address, result);
}

bool WinHttpFetcher::send(const Hop& hop, HopAnswer* answer) {
  if (session_->handle == nullptr) return false;
  if (cancelled_ != nullptr && cancelled_->load()) return false;
  const int left = millisecondsLeft(hop.deadline);
  if (left == 0) return false;
  // Checked before WinHTTP connects, and whether or not it goes through a proxy: not every
  // WinHTTP (Wine's) abandons a request closed in its callback, and a proxy's connection says
  // nothing of where the request goes. The callback still catches a name that resolves
  // differently the second time.
  const std::optional<Target> target = targetOf(hop.address);
  if (!target || !policy_.allowsAddress(hop.address)) return false;
  const Handle connection(
      ::WinHttpConnect(session_->handle, target->host.c_str(), target->port, 0));
  if (connection.get() == nullptr) return false;
  // The path is sent as parsed, already percent-encoded.
  const DWORD flags = (target->secure ? WINHTTP_FLAG_SECURE : 0) | WINHTTP_FLAG_ESCAPE_DISABLE |
                      WINHTTP_FLAG_ESCAPE_DISABLE_QUERY;
  Handle exchange(::WinHttpOpenRequest(connection.get(), L"GET", target->pathAndQuery.c_str(),
                                       nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                       flags));
  if (exchange.get() == nullptr) return false;
  // Added as a header rather than through WinHttpOpenRequest, which not every WinHTTP sends.
  if (!hop.referer.empty()) {
    const std::optional<std::wstring> header = wide("Referer: " + hop.referer);
    if (header && !::WinHttpAddRequestHeaders(
                      exchange.get(), header->c_str(), static_cast<DWORD>(header->size()),
                      WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE))
      return false;
  }
  DWORD disabled = WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_REDIRECTS;
  ::WinHttpSetOption(exchange.get(), WINHTTP_OPTION_DISABLE_FEATURE, &disabled, sizeof disabled);
  ::WinHttpSetTimeouts(exchange.get(), left, left, left, left);
  // Waiting for the response head has a time-out of its own (90 s unless set).
  DWORD headWait = static_cast<DWORD>(left);
  ::WinHttpSetOption(exchange.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &headWait,
                     sizeof headWait);
  ConnectCheck check{&policy_, target->port};
  currentCheck = &check;
  const bool sent = ::WinHttpSendRequest(exchange.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                                         WINHTTP_NO_REQUEST_DATA, 0, 0, 0) != 0;
  currentCheck = nullptr;
  if (check.refused) {
    exchange.forget();
    return false;
  }
  if (!sent || !::WinHttpReceiveResponse(exchange.get(), nullptr)) return false;
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!::WinHttpQueryHeaders(exchange.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
    return false;
  answer->status = static_cast<long>(status);
  // Only a 200 body is ever used; redirect and error bodies are not read.
  if (isRedirect(answer->status)) {
    const std::optional<std::wstring> location =
        queryHeader(exchange.get(), WINHTTP_QUERY_LOCATION);
    if (location) answer->location = narrow(*location);
    return true;
  }
  return status != 200 || readBody(exchange.get(), hop.deadline, cancelled_, &answer->body);
}

}  // namespace vz::news
