/*
 * Follows redirects by hand over a RequestSender. Each answer either ends the exchange or yields
 * the next address, resolved against the current one, and a Referer derived from both. The
 * caller's result is written only when an answer is accepted, so a failed exchange leaves it as it
 * was.
 */
#include "news/redirects.h"

#include "text/ascii.h"

#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>

#include <string_view>
#include <utility>

namespace vz::news {
namespace {

// Servers send spaces and raw UTF-8 in Location; they are percent-encoded before parsing.
std::string encodeStrayBytes(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    // '%' is not in the set, so escapes already present pass unchanged. Byte 0xD7 becomes "%D7":
    // 0xD7 >> 4 is 13, 'D', and 0xD7 & 15 is 7. The unsigned type keeps such bytes from giving a
    // negative index.
    if (c <= 0x20 || c >= 0x7f ||
        std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) != std::string_view::npos) {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

}  // namespace

bool isRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string resolveLocation(const std::string& current, const std::string& location) {
  const auto base = boost::urls::parse_uri(current);
  const std::string encoded = encodeStrayBytes(location);
  const auto reference = boost::urls::parse_uri_reference(encoded);
  if (!base || !reference) return "";
  boost::urls::url resolved;
  if (!boost::urls::resolve(*base, *reference, resolved)) return "";
  return std::string(resolved.buffer());
}

std::string refererFor(const std::string& previous, const std::string& next) {
  if (ascii::startsWithIgnoringCase(previous, "https:") &&
      !ascii::startsWithIgnoringCase(next, "https:"))
    return "";
  const auto parsed = boost::urls::parse_uri(previous);
  if (!parsed) return "";
  boost::urls::url referer(*parsed);
  referer.remove_userinfo();
  referer.remove_fragment();
  return std::string(referer.buffer());
}

bool fetchFollowingRedirects(RequestSender& sender, std::chrono::milliseconds timeout,
                             const std::string& address, FetchResult* result) {
  // The deadline is fixed once here and kept for all hops; only the address and referer change in
  // the loop.
  Hop hop{address, "", std::chrono::steady_clock::now() + timeout};
  for (int request = 1; request <= kMaxRequests; ++request) {
    if (std::chrono::steady_clock::now() >= hop.deadline) return false;
    HopAnswer answer;
    if (!sender.send(hop, &answer)) return false;
    // A redirect's body is never read, so its address comes from the header.
    if (!isRedirect(answer.status) || answer.location.empty()) {
      result->status = answer.status;
      result->body = std::move(answer.body);
      result->finalAddress = hop.address;
      return true;
    }
    // Kept apart from hop.address because refererFor still needs the previous address; it is moved
    // in last.
    std::string next = resolveLocation(hop.address, answer.location);
    if (next.empty()) return false;
    hop.referer = refererFor(hop.address, next);
    hop.address = std::move(next);
  }
  return false;  // the last request allowed was answered with yet another redirect
}

}  // namespace vz::news
