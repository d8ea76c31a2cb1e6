// One client connection, read and answered request by request on the calling thread until the
// client closes it, asks to close it, or sends something that is not a valid request.
#pragma once

#include "http/answer.h"

#include <boost/asio/ip/tcp.hpp>

#include <cstdint>
#include <functional>

namespace vz::http {

using Handler = std::function<Answer(const Request&)>;

// Largest request head (request line and fields) read; a larger one gets 431 and the connection
// is closed.
inline constexpr std::uint32_t kHeaderLimit = 64 * 1024;
// Largest request body read (and then ignored: no handler reads one); a larger one gets 413.
inline constexpr std::uint64_t kBodyLimit = 64 * 1024;

// Serves `socket` until it ends. A request that cannot be parsed gets 400 (431, 413 for the
// limits above) and the connection closes. Never throws; errors of reading and writing just end
// the connection. REQUIRES: `handler` is safe to call from any thread.
void serveConnection(boost::asio::ip::tcp::socket socket, const Handler& handler);

}  // namespace vz::http
