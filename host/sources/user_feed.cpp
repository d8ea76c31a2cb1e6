/*
 * Fetches the feed of a user-added source under a connect policy made for that one source.
 * userFeed looks up the host only when the source is marked inside, hands the addresses to
 * userPolicy, which keeps the inside ones, and runs the platform's fetcher under that policy. The
 * addresses are looked up afresh on each call, so nothing is kept between calls.
 */
#include "sources/user_feed.h"

#include "news/connect_policy.h"

#ifdef _WIN32
#include "news/winhttp_fetcher.h"
#else
#include "news/curl_fetcher.h"
#endif

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/url/parse.hpp>

#include <string>

namespace vz::sources {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

bool isLocalhostName(std::string host) {
  for (char& c : host) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  // Drops the dot of a fully qualified name, so LOCALHOST. also ends up as localhost.
  if (!host.empty() && host.back() == '.') host.pop_back();
  // The dot in the suffix matters: app.localhost matches, notlocalhost does not.
  return host == "localhost" || host.ends_with(".localhost");
}

}  // namespace

std::vector<asio::ip::address> hostAddresses(std::string_view address) {
  const auto url = boost::urls::parse_uri(address);
  if (!url) return {};
  switch (url->host_type()) {
    case boost::urls::host_type::ipv4:
      return {asio::ip::address_v4(url->host_ipv4_address().to_bytes())};
    case boost::urls::host_type::ipv6:
      return {asio::ip::address_v6(url->host_ipv6_address().to_bytes())};
    case boost::urls::host_type::name:
      break;
    default:
      return {};
  }
  const std::string host = url->encoded_host().decode();
  // Localhost names never reach the resolver, so their result does not depend on the machine's
  // hosts file or DNS.
  if (isLocalhostName(host))
    return {asio::ip::address_v4::loopback(), asio::ip::address_v6::loopback()};
  std::vector<asio::ip::address> found;
  asio::io_context io;
  tcp::resolver resolver(io);
  boost::system::error_code ec;
  // With an error code passed, a failed lookup gives an empty range rather than an exception, and
  // `found` stays empty.
  for (const auto& entry : resolver.resolve(host, "", ec))
    found.push_back(entry.endpoint().address());
  return found;
}

news::ConnectPolicy userPolicy(const std::vector<asio::ip::address>& own, bool inside,
                               unsigned short ownPort) {
  std::vector<asio::ip::address> ownInside;
  if (inside) {
    for (const asio::ip::address& a : own) {
      // A host with both public and inside addresses contributes just the inside ones to the
      // policy.
      if (news::isInsideAddress(a)) ownInside.push_back(a);
    }
  }
  return news::ConnectPolicy::forUserSource(std::move(ownInside), ownPort,
                                            news::proxyEndpointsFromEnvironment());
}

std::unique_ptr<news::Fetcher> makeFetcher(news::ConnectPolicy policy,
                                           const std::atomic<bool>* cancelled) {
#ifdef _WIN32
  return std::make_unique<news::WinHttpFetcher>(std::move(policy), cancelled);
#else
  return std::make_unique<news::CurlFetcher>(std::move(policy), cancelled);
#endif
}

news::Answer userFeed(const UserSource& source, unsigned short ownPort,
                      const std::atomic<bool>* clientGone) {
  const std::vector<asio::ip::address> own =
      source.inside ? hostAddresses(source.address) : std::vector<asio::ip::address>();
  const std::unique_ptr<news::Fetcher> fetcher =
      makeFetcher(userPolicy(own, source.inside, ownPort), clientGone);
  const std::string addresses[] = {source.address};
  return news::answerFeed(addresses, *fetcher);
}

}  // namespace vz::sources
