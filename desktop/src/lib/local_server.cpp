#include "local_server.hpp"

#include <utility>  // Boost 1.74 asio needs std::exchange declared first under C++23

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#ifndef _WIN32
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>
#include <list>
#include <memory>
#include <string_view>
#include <vector>

#include "answer_cache.hpp"
#include "assets/path_resolution.hpp"

namespace lom {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

constexpr std::string_view kStaticPrefix = "/_next/static/";

// Decompressed files of recent requests; a page load touches a few megabytes.
constexpr std::size_t kCacheBytes = 8 * 1024 * 1024;

// Pieces in which a skipped body or a closing client's last bytes are read and dropped.
constexpr std::size_t kDropChunk = 4096;
// Before a connection with unread bytes is closed, what arrives is read and
// dropped for a moment, so that the close does not reset the answer on its way.
constexpr auto kLingerTime = std::chrono::seconds(1);
constexpr std::size_t kLingerBytes = 1024 * 1024;

using Response = http::response<http::span_body<const std::uint8_t>>;
using Clock = std::chrono::steady_clock;

// The answer to a raw URL, as the file to send (null: not found). The bytes stay
// alive for as long as the response that points at them.
std::shared_ptr<const ServedFile> resolve_cached(const AssetTable& assets, AnswerCache& cache,
                                                 std::string_view raw_url) {
  if (auto cached = cache.get(raw_url)) return *cached;
  std::shared_ptr<const ServedFile> file;
  if (auto asset = resolve_asset(assets, raw_url)) {
    file = std::make_shared<ServedFile>(ServedFile{std::move(asset->mime_type), std::move(asset->bytes)});
  }
  cache.put(raw_url, file);
  return file;
}

Response answer(const ServedFile* file, std::string_view raw_url, unsigned version, bool keep_alive) {
  static constexpr std::string_view kNotFound = "Not found";
  Response res;
  res.version(version);
  res.keep_alive(keep_alive);
  if (file) {
    res.result(http::status::ok);
    res.set(http::field::content_type, file->mime_type);
    res.set(http::field::cache_control,
            raw_url.starts_with(kStaticPrefix) ? "public, max-age=31536000, immutable" : "no-cache");
    res.body() = {file->bytes.data(), file->bytes.size()};
  } else {
    res.result(http::status::not_found);
    res.set(http::field::content_type, "text/plain; charset=UTF-8");
    res.body() = {reinterpret_cast<const std::uint8_t*>(kNotFound.data()), kNotFound.size()};
  }
  res.prepare_payload();
  return res;
}

class Connection;

// What the connections share: the asset table, the answer cache and the list
// of open connections, on the server's only thread.
struct ServerState {
  ServerState(const AssetTable& table, const LocalServerLimits& server_limits) : assets(table), limits(server_limits) {}
  const AssetTable& assets;
  const LocalServerLimits& limits;
  AnswerCache cache{kCacheBytes};
  std::list<Connection*> connections;
};

// One connection: reads requests as they come, answers each on the server's
// only thread, so requests are answered strictly one after another while a slow
// or silent client never holds up the others.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, ServerState& server) : stream_(std::move(socket)), server_(server) {
    place_ = server_.connections.insert(server_.connections.end(), this);
  }
  ~Connection() { leave(); }

  // The first request gets the header time from the connection's start.
  void start() { read_header(); }

  bool idle() const { return idle_; }
  Clock::time_point idle_since() const { return idle_since_; }

  // Closed to make room for another client; its pending read ends with an error.
  void evict() {
    leave();
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.socket().close(ignored);
  }

 private:
  void leave() {
    if (!registered_) return;
    registered_ = false;
    server_.connections.erase(place_);
  }

  void become_idle() {
    idle_ = true;
    idle_since_ = Clock::now();
  }

  // Between requests: the keep-alive time until the next request's first byte,
  // then the header time for the rest of its header.
  void wait_for_request() {
    if (buffer_.size() > 0) return read_header();
    become_idle();
    stream_.expires_after(server_.limits.idle_timeout);
    stream_.async_read_some(buffer_.prepare(kDropChunk),
                            [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                              if (ec) return self->close();
                              self->buffer_.commit(n);
                              // A header that came whole is parsed here and now, from what was
                              // read; only a partial one waits for the rest, within the header time.
                              self->new_parser();
                              beast::error_code parsed;
                              self->buffer_.consume(self->parser_->put(self->buffer_.data(), parsed));
                              if (parsed == http::error::need_more) return self->read_header(/*fresh=*/false);
                              self->on_header(parsed);
                            });
  }

  void new_parser() {
    parser_.emplace();
    // The parser never reads a body; its length is judged below. (No limit at all,
    // boost::none, is taken by this Boost as a limit of nothing.)
    parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
  }

  void read_header(bool fresh = true) {
    if (!idle_) become_idle();
    if (fresh) new_parser();
    stream_.expires_after(server_.limits.header_timeout);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_header(ec); });
  }

  void on_header(beast::error_code ec) {
    if (ec) return close();
    idle_ = false;
    body_left_ = 0;
    bool keep_alive = parser_->get().keep_alive();
    if (!parser_->is_done()) {
      const auto length = parser_->content_length();
      if (parser_->chunked() || !length || *length > server_.limits.max_skipped_body) {
        // Answered without reading the body; nothing after it can be read as a request.
        keep_alive = false;
        unread_body_ = true;
      } else {
        body_left_ = *length;
      }
    }
    const auto& req = parser_->get();
    const std::string_view target(req.target().data(), req.target().size());
    file_ = resolve_cached(server_.assets, server_.cache, target);
    response_ = std::make_unique<Response>(answer(file_.get(), target, req.version(), keep_alive));
    if (req.method() == http::verb::head) {
      // The same answer; HTTP only forbids sending the body along.
      const auto length = response_->body().size();
      response_->body() = {};
      response_->content_length(length);
    }
    write();
  }

  // A short body, after its answer: read in small pieces and dropped, never past its end.
  void skip_body() {
    const std::size_t buffered = std::min<std::size_t>(buffer_.size(), body_left_);
    buffer_.consume(buffered);
    body_left_ -= buffered;
    if (body_left_ == 0) return wait_for_request();
    stream_.expires_after(server_.limits.header_timeout);
    stream_.async_read_some(buffer_.prepare(std::min<std::size_t>(body_left_, kDropChunk)),
                            [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                              if (ec) return self->close();
                              self->buffer_.commit(n);
                              self->skip_body();
                            });
  }

  void write() {
    stream_.expires_after(server_.limits.idle_timeout);
    http::async_write(stream_, *response_,
                      [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_write(ec); });
  }

  void on_write(beast::error_code ec) {
    // A client that went away is dropped; the server goes on.
    if (ec) return close();
    if (!response_->keep_alive()) return unread_body_ ? linger() : close();
    response_.reset();
    file_.reset();
    skip_body();
  }

  // The answer is sent; what the client still sends is dropped for a moment
  // before the close, which would otherwise reset the connection under the answer.
  void linger() {
    leave();
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    buffer_.clear();
    stream_.expires_after(kLingerTime);
    drain();
  }

  void drain() {
    stream_.async_read_some(buffer_.prepare(kDropChunk),
                            [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                              self->drained_ += n;
                              if (ec || self->drained_ >= kLingerBytes) return self->close();
                              self->drain();
                            });
  }

  void close() {
    leave();
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.socket().close(ignored);
  }

  beast::tcp_stream stream_;
  ServerState& server_;
  std::list<Connection*>::iterator place_;
  bool registered_ = true;
  bool idle_ = false;
  Clock::time_point idle_since_ = Clock::now();
  beast::flat_buffer buffer_;
  std::size_t body_left_ = 0;
  bool unread_body_ = false;
  std::size_t drained_ = 0;
  std::shared_ptr<const ServedFile> file_;
  // A body type that stores nothing: the body, when there is one, is never read through the parser.
  std::optional<http::request_parser<http::buffer_body>> parser_;
  std::unique_ptr<Response> response_;
};

class Acceptor {
 public:
  Acceptor(asio::io_context& io, tcp::acceptor acceptor, ServerState& server,
           std::shared_ptr<LocalServerBinding> binding)
      : io_(io), acceptor_(std::move(acceptor)), binding_(std::move(binding)), server_(server) {}

  void accept() {
    acceptor_.async_accept(asio::make_strand(io_), [this](beast::error_code ec, tcp::socket socket) {
      if (ec) {
        // Transient failures (a client reset before the accept, descriptors
        // running out) are not the end of the server.
        if (ec == asio::error::operation_aborted || ec == asio::error::bad_descriptor) return stop();
        // Pause before trying again, so that a lasting failure does not spin.
        retry_.expires_after(std::chrono::milliseconds(50));
        retry_.async_wait([this](beast::error_code) { accept(); });
        return;
      }
      if (make_room()) {
        std::make_shared<Connection>(std::move(socket), server_)->start();
      } else {
        beast::error_code ignored;
        socket.close(ignored);  // every connection is busy answering: this client tries again
      }
      accept();
    });
  }

 private:
  // At the limit, the connection idle the longest gives way to the new one.
  bool make_room() {
    if (server_.connections.size() < server_.limits.max_connections) return true;
    Connection* oldest = nullptr;
    for (Connection* connection : server_.connections) {
      if (connection->idle() && (!oldest || connection->idle_since() < oldest->idle_since())) oldest = connection;
    }
    if (!oldest) return false;
    oldest->evict();
    return true;
  }

  void stop() {
    binding_->bound = false;
    binding_->ended = true;
    io_.stop();
  }

  asio::io_context& io_;
  tcp::acceptor acceptor_;
  std::shared_ptr<LocalServerBinding> binding_;
  ServerState& server_;  // shared by the listeners of every address
  asio::steady_timer retry_{io_};
};

void open_listener(tcp::acceptor& acceptor, const tcp::endpoint& endpoint, beast::error_code& ec) {
#ifdef _WIN32
  acceptor.open(endpoint.protocol(), ec);
  // No other process may bind the port beside ours.
  if (!ec) acceptor.set_option(asio::detail::socket_option::boolean<SOL_SOCKET, SO_EXCLUSIVEADDRUSE>(true), ec);
#else
  // Close-on-exec from the start: the web view's helper processes, started
  // meanwhile, must not inherit the listener and hold the port after us.
  const int fd = ::socket(endpoint.protocol().family(), SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    ec = beast::error_code(errno, boost::system::system_category());
    return;
  }
  acceptor.assign(endpoint.protocol(), fd, ec);
  if (ec) {
    ::close(fd);
    return;
  }
  // Connections of a previous run (a restart) may linger in TIME_WAIT on the
  // port; a listener elsewhere on it still makes the bind fail.
  acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  // The address is taken whether or not the machine has it now: a loopback
  // address switched off at start (IPv6 off on "lo") and on again later would
  // otherwise be free for anyone to listen on, and the web view tries ::1
  // first. Held from the start, it reaches this server the moment it exists.
  if (!ec) acceptor.set_option(asio::detail::socket_option::boolean<IPPROTO_IP, IP_FREEBIND>(true), ec);
#endif
  if (!ec && endpoint.address().is_v6()) acceptor.set_option(asio::ip::v6_only(true), ec);
}

// The machine has no IPv6 at all (no address family): "localhost" cannot lead
// to ::1 then, and no address switched on later can bring it. A missing ::1
// address alone is no reason: the listener takes it all the same (see above).
bool no_ipv6_loopback(const beast::error_code& ec) {
#ifdef _WIN32
  if (ec == boost::system::errc::address_not_available) return true;
#endif
  return ec == asio::error::address_family_not_supported || ec == boost::system::errc::protocol_not_supported;
}

}  // namespace

struct LocalServerListeners::Parts {
  asio::io_context io{1};
  std::vector<tcp::acceptor> acceptors;
};

LocalServerListeners::LocalServerListeners(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
LocalServerListeners::LocalServerListeners(LocalServerListeners&&) noexcept = default;
LocalServerListeners& LocalServerListeners::operator=(LocalServerListeners&&) noexcept = default;
LocalServerListeners::~LocalServerListeners() = default;

std::expected<LocalServerListeners, LocalServerListenFailure> listen_local_server(std::uint16_t port) {
  auto parts = std::make_unique<LocalServerListeners::Parts>();
  for (const char* text : {"127.0.0.1", "::1"}) {
    const auto address = asio::ip::make_address(text);
    const tcp::endpoint endpoint(address, port);
    tcp::acceptor acceptor(parts->io);
    beast::error_code ec;
    open_listener(acceptor, endpoint, ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
      if (address.is_v6() && no_ipv6_loopback(ec)) continue;
      const std::string shown = address.is_v6() ? "[::1]" : text;
      return std::unexpected(LocalServerListenFailure{ec == asio::error::address_in_use,
                                                      shown + ":" + std::to_string(port) + ": " + ec.message()});
    }
    parts->acceptors.push_back(std::move(acceptor));
  }
  return LocalServerListeners(std::move(parts));
}

void serve_local_server(const AssetTable& assets, LocalServerListeners listeners,
                        std::shared_ptr<LocalServerBinding> binding, const LocalServerLimits& limits) {
  if (!binding) binding = std::make_shared<LocalServerBinding>();
  auto& parts = listeners.parts();
  binding->bound = true;
  ServerState state(assets, limits);
  {
    std::list<Acceptor> servers;
    for (auto& acceptor : parts.acceptors) servers.emplace_back(parts.io, std::move(acceptor), state, binding);
    for (auto& server : servers) server.accept();
    parts.io.run();
  }
  // The connections still waiting go with the loop, while the state they leave is there.
  { LocalServerListeners ended = std::move(listeners); }
  binding->bound = false;
  binding->ended = true;
  if (binding->on_end) binding->on_end();
}

void run_local_server(const AssetTable& assets, std::uint16_t port, std::shared_ptr<LocalServerBinding> binding,
                      const LocalServerLimits& limits) {
  if (!binding) binding = std::make_shared<LocalServerBinding>();
  auto listeners = listen_local_server(port);
  if (!listeners) {
    binding->ended = true;
    return;  // Silently: another process may hold the port.
  }
  serve_local_server(assets, std::move(*listeners), std::move(binding), limits);
}

}  // namespace lom
