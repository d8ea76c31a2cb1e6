// Fetching for a source the user added: its connect policy, and /api/news for it.
#pragma once

#include "news/connect_policy.h"
#include "news/endpoint.h"
#include "news/fetcher.h"
#include "sources/source_list.h"

#include <boost/asio/ip/address.hpp>

#include <atomic>
#include <memory>
#include <string_view>
#include <vector>

namespace vz::sources {

// The addresses of the host of `address`: its IP literal, both loopback addresses for a
// localhost name, or every address the name resolves to now (none when it does not resolve).
// Blocks while resolving.
std::vector<boost::asio::ip::address> hostAddresses(std::string_view address);

// A user's source may reach no inside address, unless `inside` (the user said it is on their own
// network): then the inside ones among `own` (its host's addresses, hostAddresses) and no other.
// Proxies from the environment stay reachable, the host's own listener never.
news::ConnectPolicy userPolicy(const std::vector<boost::asio::ip::address>& own, bool inside,
                               unsigned short ownPort);

// The platform's fetcher under `policy`, stopping once `*cancelled` (when given) is true.
std::unique_ptr<news::Fetcher> makeFetcher(news::ConnectPolicy policy,
                                           const std::atomic<bool>* cancelled = nullptr);

// /api/news for `source`: its address fetched as a fixed source's are (news::answerFeed), under
// userPolicy. Blocks for up to about 40 s; once `*clientGone` (when given) is true, the fetching
// stops soon and the call answers 502. Thread-safe.
news::Answer userFeed(const UserSource& source, unsigned short ownPort,
                      const std::atomic<bool>* clientGone = nullptr);

}  // namespace vz::sources
