/*
 * Decides whether a connection or a request may go to a given address. Both questions end in one
 * rule: allows() judges a resolved endpoint, and allowsAddress() turns a URL into endpoints and
 * asks allows() about them. The exact endpoints in reachable_ pass first; otherwise the class of
 * the address is weighed against insideAllowed_ and ownInside_. The own-listener test guards both
 * paths, so no setting opens the host's own port on loopback. Classes are worked out on raw bytes,
 * after IPv6 forms that carry an IPv4 address are reduced to it.
 */
#include "news/connect_policy.h"

#include "text/ascii.h"

#include <boost/asio/io_context.hpp>
#include <boost/url/parse.hpp>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace vz::news {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// The masks express ranges within one byte: for 100.x, b[1] & 0xc0 equals 64 for 64 to 127; for
// 172.x, b[1] & 0xf0 equals 16 for 16 to 31.
bool isInsideV4(const asio::ip::address_v4::bytes_type& b) {
  return b[0] == 0 ||                             // "this network", 0.0.0.0 included
         b[0] == 10 ||                            // private
         (b[0] == 100 && (b[1] & 0xc0) == 64) ||  // shared address space 100.64.0.0/10
         b[0] == 127 ||                           // loopback
         (b[0] == 169 && b[1] == 254) ||          // link-local
         (b[0] == 172 && (b[1] & 0xf0) == 16) ||  // private
         (b[0] == 192 && b[1] == 168) ||          // private
         (b[0] == 198 && (b[1] & 0xfe) == 18) ||  // benchmarking 198.18.0.0/15
         (b[0] & 0xf0) == 224 ||                  // multicast
         (b[0] == 255 && b[1] == 255 && b[2] == 255 && b[3] == 255);  // broadcast
}

// The IPv4 address an IPv6 one stands for: IPv4-mapped (::ffff:a.b.c.d), IPv4-compatible
// (::a.b.c.d), NAT64 (64:ff9b::a.b.c.d) or 6to4 (2002:aabb:ccdd::/48, a.b.c.d = aa.bb.cc.dd).
bool embeddedV4(const asio::ip::address_v6::bytes_type& b, asio::ip::address_v4::bytes_type* v4) {
  if (b[0] == 0x20 && b[1] == 0x02) {
    *v4 = {b[2], b[3], b[4], b[5]};
    return true;
  }
  const bool nat64 = b[0] == 0 && b[1] == 0x64 && b[2] == 0xff && b[3] == 0x9b;
  for (int i = nat64 ? 4 : 0; i < 10; ++i) {
    if (b[i] != 0) return false;
  }
  const bool mapped = !nat64 && b[10] == 0xff && b[11] == 0xff;
  if (!mapped && (b[10] != 0 || b[11] != 0)) return false;
  *v4 = {b[12], b[13], b[14], b[15]};
  return true;
}

bool isInsideV6(const asio::ip::address_v6::bytes_type& b) {
  asio::ip::address_v4::bytes_type v4{};
  if (embeddedV4(b, &v4)) return isInsideV4(v4);     // ::1 and :: land here as 0.0.0.1 and 0.0.0.0
  return (b[0] & 0xfe) == 0xfc ||                    // unique-local fc00::/7
         (b[0] == 0xfe && (b[1] & 0x80) == 0x80) ||  // link-local fe80::/10, site-local fec0::/10
         b[0] == 0xff;                               // multicast
}

// True when the loopback or unspecified address `address` is this machine's own.
bool isThisMachine(const asio::ip::address& address) {
  if (address.is_v4()) {
    const auto b = address.to_v4().to_bytes();
    return b[0] == 127 || b[0] == 0;
  }
  const auto b = address.to_v6().to_bytes();
  asio::ip::address_v4::bytes_type v4{};
  if (embeddedV4(b, &v4)) return v4[0] == 127 || v4[0] == 0;
  return false;
}

bool isLocalhostName(std::string_view host) {
  std::string lower(host);
  for (char& c : lower) c = ascii::toLower(c);
  // A single trailing dot marks a fully qualified name, so "LOCALHOST." counts as "localhost". The
  // dot in the suffix below keeps "notlocalhost" out.
  if (!lower.empty() && lower.back() == '.') lower.pop_back();
  return lower == "localhost" || lower.ends_with(".localhost");
}

// Does not resolve names: a DNS answer must not be able to turn a public origin into an inside
// one. Only an IP literal or a localhost name can do that.
bool originIsInside(std::string_view origin) {
  const auto url = boost::urls::parse_uri(origin);
  if (!url) return false;
  switch (url->host_type()) {
    case boost::urls::host_type::ipv4:
      return isInsideAddress(asio::ip::address_v4(url->host_ipv4_address().to_bytes()));
    case boost::urls::host_type::ipv6:
      return isInsideAddress(asio::ip::address_v6(url->host_ipv6_address().to_bytes()));
    case boost::urls::host_type::name:
      return isLocalhostName(url->encoded_host().decode());
    default:
      return false;
  }
}

}  // namespace

bool isInsideAddress(const asio::ip::address& address) {
  if (address.is_v4()) return isInsideV4(address.to_v4().to_bytes());
  return isInsideV6(address.to_v6().to_bytes());
}

ConnectPolicy::ConnectPolicy(std::string_view origin, unsigned short ownPort,
                             std::vector<tcp::endpoint> reachable)
    : insideAllowed_(originIsInside(origin)), ownPort_(ownPort), reachable_(std::move(reachable)) {}

bool ConnectPolicy::allows(const tcp::endpoint& endpoint) const {
  for (const tcp::endpoint& allowed : reachable_) {
    if (allowed == endpoint && !isOwnListener(endpoint)) return true;
  }
  return allowsDestination(endpoint);
}

bool ConnectPolicy::allowsAddress(std::string_view address) const {
  const auto url = boost::urls::parse_uri(address);
  if (!url) return false;
  // 0 means no usable port. An explicit port 0 ends in the same refusal below.
  unsigned short port = 0;
  if (url->has_port()) {
    port = url->port_number();
  } else if (url->scheme_id() == boost::urls::scheme::http) {
    port = 80;
  } else if (url->scheme_id() == boost::urls::scheme::https) {
    port = 443;
  }
  if (port == 0) return false;
  switch (url->host_type()) {
    case boost::urls::host_type::ipv4:
      return allows({asio::ip::address_v4(url->host_ipv4_address().to_bytes()), port});
    case boost::urls::host_type::ipv6:
      return allows({asio::ip::address_v6(url->host_ipv6_address().to_bytes()), port});
    case boost::urls::host_type::name:
      break;
    default:
      return false;
  }
  // Percent escapes are decoded first, so "%6cocalhost" is compared as "localhost".
  const std::string host = url->encoded_host().decode();
  if (isLocalhostName(host)) {
    return allows({asio::ip::address_v4::loopback(), port}) &&
           allows({asio::ip::address_v6::loopback(), port});
  }
  // Names such as "2130706433" or "127.1" resolve to the IPv4 address they spell. Every address
  // counts, not only those of a kind this machine has configured.
  asio::io_context io;
  // The resolve below is synchronous, so io is never run.
  tcp::resolver resolver(io);
  boost::system::error_code ec;
  const auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::flags(), ec);
  if (ec) return true;  // left to the proxy, which resolves it, or to the connection's check
  for (const auto& entry : found) {
    if (!allows(entry.endpoint())) return false;
  }
  return true;
}

bool ConnectPolicy::isOwnListener(const tcp::endpoint& endpoint) const {
  return endpoint.port() == ownPort_ && isThisMachine(endpoint.address());
}

bool ConnectPolicy::allowsDestination(const tcp::endpoint& endpoint) const {
  // Must come before the inside check, which would let the listener through when insideAllowed_ is
  // set or loopback is in ownInside_.
  if (isOwnListener(endpoint)) return false;
  return !isInsideAddress(endpoint.address()) || allowsInside(endpoint.address());
}

bool ConnectPolicy::allowsInside(const asio::ip::address& address) const {
  if (insideAllowed_) return true;
  for (const asio::ip::address& own : ownInside_) {
    // Compares the address without a port. The family counts as well: the IPv4-mapped form of a
    // listed IPv4 address is not equal to it.
    if (own == address) return true;
  }
  return false;
}

ConnectPolicy ConnectPolicy::forUserSource(std::vector<asio::ip::address> ownInside,
                                           unsigned short ownPort,
                                           std::vector<tcp::endpoint> reachable) {
  ConnectPolicy policy("", ownPort, std::move(reachable));
  // The public constructor takes no own addresses, so they are filled in here, before the policy
  // is handed out.
  policy.ownInside_ = std::move(ownInside);
  return policy;
}

std::vector<tcp::endpoint> proxyEndpointsFromEnvironment() {
  std::vector<tcp::endpoint> endpoints;
  asio::io_context io;
  tcp::resolver resolver(io);
  // libcurl ignores HTTP_PROXY: in a CGI program a request's "Proxy:" header would set it.
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string text(value);
    if (text.find("://") == std::string::npos) text = "http://" + text;
    const auto url = boost::urls::parse_uri(text);
    if (!url) continue;
    const std::string port = url->has_port() ? std::string(url->port()) : "1080";
    std::string host = url->encoded_host_address().decode();
    // The resolver expects an IPv6 literal without the brackets a URL needs: "[::1]" has 5
    // characters, and substr(1, 3) leaves "::1".
    if (host.size() > 1 && host.front() == '[') host = host.substr(1, host.size() - 2);
    boost::system::error_code ec;
    // On failure the error overload returns an empty range, so an unresolvable proxy adds nothing
    // and the loop goes on to the next variable.
    for (const auto& entry : resolver.resolve(host, port, ec))
      endpoints.push_back(entry.endpoint());
  }
  return endpoints;
}

}  // namespace vz::news
