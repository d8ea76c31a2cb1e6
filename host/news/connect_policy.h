// Which addresses the news fetcher may connect to. It is asked at connect time, after name
// resolution, for the source's own address, every redirect and every discovered feed alike, so a
// news site cannot reach into the machine or its network, neither by a redirect nor by a name
// that resolves to an inside address (DNS rebinding).
//
// Inside addresses: loopback, private (RFC 1918), shared (100.64.0.0/10, carrier NAT and VPN
// overlays), benchmarking (198.18.0.0/15), link-local, unique-local, site-local, multicast,
// broadcast and unspecified ones, and the IPv6 forms of inside IPv4 addresses (IPv4-mapped,
// IPv4-compatible, NAT64 64:ff9b::/96 and 6to4 2002::/16). They are refused unless the source's
// configured origin is itself an inside address (an inside IP literal or a localhost name), as with
// a news site run on the machine for testing. The host's own listener is refused always, so the
// host never calls itself. A configured proxy is always reachable: the user chose it, and it
// resolves the news sites' names itself. Since a proxy's connection says nothing of where the
// request goes, every address is also checked before it is requested (allowsAddress). Immutable
// after construction; safe to share between threads.
#pragma once

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <string_view>
#include <vector>

namespace vz::news {

// True for the inside addresses above.
bool isInsideAddress(const boost::asio::ip::address& address);

class ConnectPolicy final {
 public:
  // For a source whose addresses start with `origin` ("scheme://host[:port]..."). The host's own
  // listener is `ownPort` on a loopback or unspecified address. `reachable` endpoints (the
  // configured proxies) are allowed whatever their address, the host's own listener excepted.
  ConnectPolicy(std::string_view origin, unsigned short ownPort,
                std::vector<boost::asio::ip::tcp::endpoint> reachable = {});

  // Whether a connection may be opened to `endpoint`.
  // For a source the user added: of the inside addresses only `ownInside` (its own host's, when
  // the user said it is on their own network), on any port.
  static ConnectPolicy forUserSource(std::vector<boost::asio::ip::address> ownInside,
                                     unsigned short ownPort,
                                     std::vector<boost::asio::ip::tcp::endpoint> reachable = {});

  bool allows(const boost::asio::ip::tcp::endpoint& endpoint) const;
  // Whether the http or https `address` may be requested, directly or through a proxy: its host,
  // an IP literal, a localhost name (both loopback addresses) or a name resolved now (every
  // address it resolves to), with the port it names or its scheme's, is one allows() lets
  // through. A name that does not resolve here passes (a proxy may resolve it; a direct
  // connection is checked by allows). False for an address that does not parse or is of another
  // scheme. Blocks while the name resolves.
  bool allowsAddress(std::string_view address) const;
  bool insideAllowed() const { return insideAllowed_; }

 private:
  bool isOwnListener(const boost::asio::ip::tcp::endpoint& endpoint) const;
  bool allowsInside(const boost::asio::ip::address& address) const;
  bool allowsDestination(const boost::asio::ip::tcp::endpoint& endpoint) const;

  bool insideAllowed_;
  std::vector<boost::asio::ip::address> ownInside_;  // a user's source: its own inside addresses
  unsigned short ownPort_;
  std::vector<boost::asio::ip::tcp::endpoint> reachable_;
};

// The endpoints of the proxies named by the standard environment variables (http_proxy,
// https_proxy, all_proxy and their upper-case forms but HTTP_PROXY), their names resolved now;
// a proxy without a port uses 1080, libcurl's default. Names that do not resolve are left out.
std::vector<boost::asio::ip::tcp::endpoint> proxyEndpointsFromEnvironment();

}  // namespace vz::news
