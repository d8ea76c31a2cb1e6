#include "http/connection.h"

#include "http/exact_allocator.h"
#include "http/http_date.h"

#include <boost/asio/bind_allocator.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/span_body.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <atomic>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

namespace vz::http {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using beast::error_code;
using tcp = asio::ip::tcp;

constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
// A news call waits on other servers for up to 40 s; a client past the cap on such answers may
// come back after this many seconds.
constexpr std::string_view kRetryAfter = "5";
// What an unread body is drained in, when the answer has closed the connection.
constexpr std::size_t kDrainPiece = 4096;
using RequestParser = beast_http::request_parser<beast_http::string_body>;
using Response = beast_http::response<beast_http::span_body<const char>>;
using ResponseSerializer = beast_http::response_serializer<beast_http::span_body<const char>>;

// The answer a client gets for a request that could not be read, or nullopt when the connection
// simply ended (closed, reset, cut off mid-request, too slow) and there is nobody to answer.
std::optional<Answer> refusalFor(const error_code& ec) {
  if (ec.category() != beast_http::make_error_code(beast_http::error::bad_target).category()) {
    return std::nullopt;
  }
  switch (static_cast<beast_http::error>(ec.value())) {
    case beast_http::error::end_of_stream:
    case beast_http::error::partial_message:
      return std::nullopt;
    case beast_http::error::header_limit:
      return textAnswer(beast_http::status::request_header_fields_too_large,
                        "request header fields too large\n");
    case beast_http::error::body_limit:
      return textAnswer(beast_http::status::payload_too_large, "request body too large\n");
    default:
      return textAnswer(beast_http::status::bad_request, "bad request\n");
  }
}

// A request whose transfer coding does not end in chunked has no knowable length (RFC 9112
// section 6.3); reading it as bodiless would take its body for the next request.
bool hasUnframedBody(const RequestParser& parser) {
  return parser.get().count(beast_http::field::transfer_encoding) != 0 && !parser.chunked();
}

bool expectsContinue(const beast_http::request<beast_http::string_body>& req) {
  return req.version() >= 11 &&
         boost::beast::iequals(req[beast_http::field::expect], "100-continue");
}

// What one request needs while it is read and answered; made per request so that an idle
// connection holds none of it.
struct Exchange {
  RequestParser parser;
  std::optional<Answer> answer;  // the answer being written, with the bytes it views
  std::optional<Response> response;
  std::optional<ResponseSerializer> serializer;
};

// One connection. Every step runs on the socket's strand; each pending operation's handler holds
// the object alive, so it ends when the last one returns. Its time limits are kept by the table,
// whose sweep closes it when one passes: a waiting connection costs a socket, a wait for it to
// become readable and this object, with no buffer, no request state and no timer.
class Session final : public Closable, public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, const Handler& handler, const BodyRule& takesBody,
          ConnectionTable& table)
      : socket_(std::move(socket)), handler_(handler), takesBody_(takesBody), table_(table) {}
  ~Session() { table_.leave(*this); }

  // The first request's head is due within kRequestTimeout of the connection's start.
  void start() {
    table_.enter(*this, Phase::request);
    awaitBytes(false);
  }

  bool closeSoon() override {
    std::shared_ptr<Session> self = weak_from_this().lock();
    if (!self) return false;
    // The one reference goes into the posted step: were it kept here, it could be the last one
    // and end the connection, which leaves the table, while the table is locked.
    const auto executor = socket_.get_executor();
    asio::post(executor, [self = std::move(self)] { self->abort(); });
    return true;
  }

 private:
  // Waits for the next request, unless it has come with the last; the head is then due within
  // kRequestTimeout of its first byte.
  void awaitRequest() {
    if (buffer_.size() > 0) {
      table_.enter(*this, Phase::request);
      return readHead();
    }
    table_.enter(*this, Phase::idle);
    exchange_.reset();
    buffer_.shrink_to_fit();
    awaitBytes(true);
  }

  // Waits, holding no buffer, until the socket has bytes (or the peer has closed), then reads
  // the head; with `requestBegins` its time limit starts then. The wait's state is allocated to
  // its size, as it may last a minute. (On Windows the wait is a zero-byte read.)
  void awaitBytes(bool requestBegins) {
    auto onReadable = [self = shared_from_this(), requestBegins](error_code ec) {
      if (ec) return self->close();
      if (requestBegins) self->table_.enter(*self, Phase::request);
      self->readHead();
    };
    socket_.async_wait(tcp::socket::wait_read,
                       asio::bind_allocator(ExactAllocator<void>(), std::move(onReadable)));
  }

  void readHead() {
    exchange_ = std::make_unique<Exchange>();
    RequestParser& parser = exchange_->parser;
    parser.header_limit(kHeaderLimit);
    parser.body_limit(kBodyLimit);
    beast_http::async_read_header(
        socket_, buffer_, parser,
        [self = shared_from_this()](error_code ec, std::size_t) { self->onHead(ec); });
  }

  void onHead(error_code ec) {
    if (!ec && hasUnframedBody(exchange_->parser)) ec = beast_http::error::bad_transfer_encoding;
    if (ec) return refuse(ec);
    RequestParser& parser = exchange_->parser;
    if (parser.is_done()) return answer();
    // A body is read only for an endpoint that takes one; any other is left unread, answered
    // with the connection's end, rather than read at whatever pace the client sends it.
    if (takesBody_ && !takesBody_(parser.get())) {
      bodyUnread_ = true;
      return answer();
    }
    table_.enter(*this, Phase::body);
    if (expectsContinue(parser.get())) {
      asio::async_write(socket_, asio::buffer(kContinue),
                        [self = shared_from_this()](error_code ec, std::size_t) {
                          if (ec) return self->close();
                          self->readBody();
                        });
      return;
    }
    readBody();
  }

  void readBody() {
    beast_http::async_read(socket_, buffer_, exchange_->parser,
                           [self = shared_from_this()](error_code ec, std::size_t) {
                             if (ec) return self->refuse(ec);
                             self->answer();
                           });
  }

  void answer() {
    table_.enter(*this, Phase::answer);
    Answer answer = handler_(exchange_->parser.get());
    if (!answer.later) return write(std::move(answer));
    if (!table_.startSlowAnswer()) return write(busy());
    // The slow part runs on a thread of its own; its answer comes back to this strand. Meanwhile
    // the connection watches for its client leaving, which the endpoint may be told of.
    std::shared_ptr<std::atomic<bool>> clientGone = std::move(answer.clientGone);
    try {
      std::thread([self = shared_from_this(), later = std::move(answer.later)] {
        Answer made = later();
        self->table_.endSlowAnswer();
        asio::post(self->socket_.get_executor(),
                   [self, made = std::move(made)]() mutable { self->write(std::move(made)); });
      }).detach();
    } catch (const std::system_error&) {
      table_.endSlowAnswer();
      return write(busy());
    }
    watchClient(std::move(clientGone));
  }

  // Waits for the socket to become readable while an answer is made: the end of the stream (or
  // an error) means the client has left, and the connection closes at once; bytes are its next
  // request, so it is still there.
  void watchClient(std::shared_ptr<std::atomic<bool>> clientGone) {
    watching_ = true;
    auto onReadable = [self = shared_from_this(),
                       clientGone = std::move(clientGone)](error_code ec) {
      if (!self->watching_ || ec == asio::error::operation_aborted) return;
      self->watching_ = false;
      if (!ec) {
        // The reactor may report the socket readable with nothing to read, so the peek must not
        // block the I/O thread: nothing there yet means watch on.
        char byte = 0;
        error_code peeked;
        std::size_t n = 0;
        self->socket_.non_blocking(true, peeked);
        if (!peeked) {
          n = self->socket_.receive(asio::buffer(&byte, 1), tcp::socket::message_peek, peeked);
        }
        error_code restored;
        self->socket_.non_blocking(false, restored);
        if (peeked == asio::error::would_block) return self->watchClient(clientGone);
        if (n > 0) return;
      }
      if (clientGone) clientGone->store(true);
      self->close();
    };
    socket_.async_wait(tcp::socket::wait_read,
                       asio::bind_allocator(ExactAllocator<void>(), std::move(onReadable)));
  }

  // Writes `answer` with the fields every answer carries; for HEAD the head alone, with the
  // Content-Length the content would have.
  void write(Answer answer) {
    if (watching_) {
      watching_ = false;
      error_code ec;
      socket_.cancel(ec);
    }
    const Request& req = exchange_->parser.get();
    const bool keepAlive = exchange_->parser.get().keep_alive() && !bodyUnread_;
    const bool withBody = req.method() != beast_http::verb::head;
    send(std::move(answer), req.version(), keepAlive, withBody);
  }

  void refuse(error_code ec) {
    std::optional<Answer> refusal = refusalFor(ec);
    if (!refusal) return close();
    send(std::move(*refusal), 11, false, true);
  }

  void send(Answer answer, unsigned version, bool keepAlive, bool withBody) {
    Exchange& exchange = *exchange_;
    exchange.answer = std::move(answer);
    const std::string_view bytes = bodyBytes(*exchange.answer);
    Response& response = exchange.response.emplace(std::move(exchange.answer->head));
    response.version(version);
    response.set(beast_http::field::date, httpDate());
    response.content_length(bytes.size());
    response.keep_alive(keepAlive);
    if (withBody) response.body() = {bytes.data(), bytes.size()};
    ResponseSerializer& serializer = exchange.serializer.emplace(response);
    if (!withBody) serializer.split(true);
    keepAlive_ = keepAlive;
    sinceProgress_ = 0;
    table_.enter(*this, Phase::write);
    writeSome();
  }

  // Writes the answer piece by piece: each kWriteProgress bytes the client takes give it another
  // kWriteStall, so a client that takes less than that rate is closed by the sweep.
  void writeSome() {
    auto wrote = [self = shared_from_this()](error_code ec, std::size_t bytes) {
      if (ec) return self->close();
      ResponseSerializer& serializer = *self->exchange_->serializer;
      if (serializer.is_done() || (serializer.split() && serializer.is_header_done())) {
        return self->written();
      }
      self->sinceProgress_ += bytes;
      if (self->sinceProgress_ >= kWriteProgress) {
        self->sinceProgress_ = 0;
        self->table_.enter(*self, Phase::write);
      }
      self->writeSome();
    };
    beast_http::async_write_some(socket_, *exchange_->serializer, std::move(wrote));
  }

  void written() {
    if (keepAlive_) return awaitRequest();
    if (!bodyUnread_) return close();
    // The unread body is drained for a moment, so that closing does not reset the connection
    // before the client has read the answer.
    error_code ec;
    socket_.shutdown(tcp::socket::shutdown_send, ec);
    table_.enter(*this, Phase::linger);
    drain();
  }

  void drain() {
    socket_.async_read_some(buffer_.prepare(kDrainPiece),
                            [self = shared_from_this()](error_code ec, std::size_t) {
                              if (ec) return self->close();
                              self->buffer_.clear();
                              self->drain();
                            });
  }

  Answer busy() {
    Answer answer = textAnswer(beast_http::status::service_unavailable, "busy, try again\n");
    answer.head.set(beast_http::field::retry_after, kRetryAfter);
    return answer;
  }

  void close() {
    error_code ec;
    socket_.shutdown(tcp::socket::shutdown_send, ec);
    socket_.close(ec);
  }

  // Closes a connection that is late or makes room at once, with a reset: what the system still
  // holds to send to a client that does not take it is dropped rather than kept until it does.
  void abort() {
    error_code ec;
    socket_.set_option(asio::socket_base::linger(true, 0), ec);
    socket_.close(ec);
  }

  tcp::socket socket_;
  const Handler& handler_;
  const BodyRule& takesBody_;
  ConnectionTable& table_;
  beast::flat_buffer buffer_;
  // The request being read or answered, with its answer; none while the connection is idle.
  std::unique_ptr<Exchange> exchange_;
  bool bodyUnread_ = false;        // the request's body was left unread: the connection ends
  bool watching_ = false;          // waiting for the client to leave while its answer is made
  bool keepAlive_ = false;         // of the answer being written
  std::size_t sinceProgress_ = 0;  // bytes of it written since the write's time last restarted
};

}  // namespace

void serveConnection(tcp::socket socket, const Handler& handler, const BodyRule& takesBody,
                     ConnectionTable& table) {
  std::make_shared<Session>(std::move(socket), handler, takesBody, table)->start();
}

}  // namespace vz::http
