// One client connection, served asynchronously on the server's I/O threads: requests are read
// and answered one after another until the client closes the connection, asks to close it, sends
// something that is not a valid request, or keeps the server waiting past a time limit.
#pragma once

#include "http/answer.h"
#include "http/connection_table.h"

#include <boost/asio/ip/tcp.hpp>

#include <cstdint>
#include <functional>

namespace vz::http {

// Called on an I/O thread, so it must answer at once; an answer that waits on other servers is
// handed back as Answer::later. Must be safe to call from several threads at once.
using Handler = std::function<Answer(const Request&)>;

// Whether a request, its head read and its body not, goes to an endpoint that takes a body. Any
// other body is left unread: the request is answered and the connection ends, so a client cannot
// hold one open by sending a body slowly. An empty rule lets every body be read. Must be safe to
// call from several threads at once.
using BodyRule = std::function<bool(const Request& head)>;

// Largest request head (request line and fields) read; a larger one gets 431 and the connection
// is closed.
inline constexpr std::uint32_t kHeaderLimit = 64 * 1024;
// Largest request body read (only an endpoint that takes one reads it, within kBodyTimeout); a
// larger one gets 413.
inline constexpr std::uint64_t kBodyLimit = 64 * 1024;

// Starts serving `socket` and returns at once; the connection lives on in the handlers it has
// started. It stays in `table` (already admitted) until it closes, telling the table each phase
// it enters; the table's owner closes it when a phase's time limit passes (closeExpired). A request
// that cannot be parsed gets 400 (431, 413 for the limits above) and the connection closes; an
// answer past the table's slow answers, or whose thread cannot be started, gets 503 with
// Retry-After. Never throws. REQUIRES: the socket's executor is a strand of its own; `handler`,
// `takesBody` and `table` outlive every connection.
void serveConnection(boost::asio::ip::tcp::socket socket, const Handler& handler,
                     const BodyRule& takesBody, ConnectionTable& table);

}  // namespace vz::http
