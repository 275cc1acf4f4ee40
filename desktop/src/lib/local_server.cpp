#include "local_server.hpp"

#include <utility>  // Boost 1.74 asio needs std::exchange declared first under C++23

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#ifndef _WIN32
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <memory>
#include <string_view>

#include "answer_cache.hpp"
#include "assets/path_resolution.hpp"

namespace lom {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

constexpr std::string_view kStaticPrefix = "/_next/static/";
// An idle keep-alive connection is closed after this; it costs the server nothing meanwhile.
constexpr auto kIdleTimeout = std::chrono::seconds(120);

// Decompressed files of recent requests; a page load touches a few megabytes.
constexpr std::size_t kCacheBytes = 8 * 1024 * 1024;

using Response = http::response<http::span_body<const std::uint8_t>>;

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

// One connection: reads requests as they come, answers each on the server's
// only thread, so requests are answered strictly one after another while a slow
// or silent client never holds up the others.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, const AssetTable& assets, AnswerCache& cache)
      : stream_(std::move(socket)), assets_(assets), cache_(cache) {}

  void start() { read(); }

 private:
  void read() {
    parser_.emplace();
    parser_->body_limit(64 * 1024 * 1024);
    stream_.expires_after(kIdleTimeout);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_read(ec); });
  }

  void on_read(beast::error_code ec) {
    if (ec) return close();
    auto& req = parser_->get();
    const std::string_view target(req.target().data(), req.target().size());
    file_ = resolve_cached(assets_, cache_, target);
    response_ = std::make_unique<Response>(answer(file_.get(), target, req.version(), req.keep_alive()));
    if (req.method() == http::verb::head) {
      // The same answer; HTTP only forbids sending the body along.
      const auto length = response_->body().size();
      response_->body() = {};
      response_->content_length(length);
    }
    http::async_write(stream_, *response_,
                      [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_write(ec); });
  }

  void on_write(beast::error_code ec) {
    // A client that went away is dropped; the server goes on.
    if (ec || !response_->keep_alive()) return close();
    read();
  }

  void close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.socket().close(ignored);
  }

  beast::tcp_stream stream_;
  const AssetTable& assets_;
  AnswerCache& cache_;
  beast::flat_buffer buffer_;
  std::shared_ptr<const ServedFile> file_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::unique_ptr<Response> response_;
};

class Acceptor {
 public:
  Acceptor(asio::io_context& io, tcp::acceptor acceptor, const AssetTable& assets,
           std::shared_ptr<LocalServerBinding> binding)
      : io_(io), acceptor_(std::move(acceptor)), assets_(assets), binding_(std::move(binding)) {}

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
      std::make_shared<Connection>(std::move(socket), assets_, cache_)->start();
      accept();
    });
  }

 private:
  void stop() {
    binding_->bound = false;
    binding_->ended = true;
    io_.stop();
  }

  asio::io_context& io_;
  tcp::acceptor acceptor_;
  const AssetTable& assets_;
  std::shared_ptr<LocalServerBinding> binding_;
  AnswerCache cache_{kCacheBytes};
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
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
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
#endif
}

}  // namespace

void run_local_server(const AssetTable& assets, std::uint16_t port, std::shared_ptr<LocalServerBinding> binding) {
  if (!binding) binding = std::make_shared<LocalServerBinding>();
  asio::io_context io(1);
  beast::error_code ec;
  const auto address = asio::ip::make_address("127.0.0.1", ec);
  tcp::acceptor acceptor(io);
  const tcp::endpoint endpoint(address, port);
  if (!ec) open_listener(acceptor, endpoint, ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    binding->ended = true;
    return;  // Silently: another process may hold the port.
  }
  binding->bound = true;
  Acceptor server(io, std::move(acceptor), assets, binding);
  server.accept();
  io.run();
  binding->bound = false;
  binding->ended = true;
}

}  // namespace lom
