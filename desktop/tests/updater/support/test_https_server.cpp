/*
 * Serves preset responses over TLS from one background thread, which accepts a connection, handles
 * its requests until it ends and then accepts the next. Tests change routes and read hit counts
 * from their own threads while it runs, so both maps are guarded by one mutex. The destructor sets
 * the stop flag, wakes the accept and joins, so clients should have closed their kept-alive
 * connections by then.
 */
#include "test_https_server.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

namespace lom::updater::test {

namespace net = boost::asio;
namespace ssl = net::ssl;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

struct TestHttpsServer::Impl {
  net::io_context io;
  ssl::context tls{ssl::context::tls_server};
  tcp::acceptor acceptor{io};
  std::atomic<bool> stopping{false};
  mutable std::mutex mutex;
  std::map<std::string, Route> routes;
  std::map<std::string, int> hits;

  void serve(tcp::socket socket) {
    beast::error_code ec;
    beast::ssl_stream<tcp::socket> stream(std::move(socket), tls);
    stream.handshake(ssl::stream_base::server, ec);
    if (ec) return;  // e.g. a client that does not trust this certificate
    // Outlives the single request because a read may already take in bytes of the next one.
    beast::flat_buffer buffer;
    while (true) {
      http::request<http::string_body> request;
      http::read(stream, buffer, request, ec);
      if (ec) return;
      // The target includes any query string, so "/a?x=1" is a different route from "/a".
      std::string path(request.target());
      Route route;
      bool found = false;
      {
        std::lock_guard lock(mutex);
        // Counted before the lookup, so paths answered with 404 have hits too.
        ++hits[path];
        if (auto it = routes.find(path); it != routes.end()) {
          // Copied under the lock, so a slow client does not hold up set_route() or hits() while
          // the response is sent.
          route = it->second;
          found = true;
        }
      }
      http::response<http::vector_body<std::uint8_t>> response;
      response.version(11);
      response.keep_alive(request.keep_alive());
      if (!found) {
        response.result(http::status::not_found);
        response.prepare_payload();
      } else {
        response.result(route.status);
        response.set(http::field::content_type, "application/octet-stream");
        response.body() = std::move(route.body);
        if (route.announce_length) {
          response.prepare_payload();
        } else {
          // The body goes out in chunks without a Content-Length, so the client learns its size
          // only by reading to the end.
          response.chunked(true);
        }
      }
      http::write(stream, response, ec);
      if (ec || !request.keep_alive()) break;
    }
    // Sends the TLS closing message, which lets the client tell a finished stream from a cut one.
    stream.shutdown(ec);
  }
};

TestHttpsServer::TestHttpsServer(const std::filesystem::path& cert_file, const std::filesystem::path& key_file)
    : impl_(std::make_unique<Impl>()) {
  impl_->tls.use_certificate_chain_file(cert_file.string());
  impl_->tls.use_private_key_file(key_file.string(), ssl::context::pem);
  tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"), 0);
  impl_->acceptor.open(endpoint.protocol());
  impl_->acceptor.set_option(tcp::acceptor::reuse_address(true));
  impl_->acceptor.bind(endpoint);
  impl_->acceptor.listen();
  // Binding to port 0 made the system pick one. The socket already listens here, so clients can
  // connect as soon as the constructor returns.
  port_ = impl_->acceptor.local_endpoint().port();
  thread_ = std::thread([impl = impl_.get()] {
    while (!impl->stopping) {
      tcp::socket socket(impl->io);
      beast::error_code ec;
      impl->acceptor.accept(socket, ec);
      if (impl->stopping) break;
      if (!ec) impl->serve(std::move(socket));
    }
  });
}

TestHttpsServer::~TestHttpsServer() {
  // Must be set before the waking connection, since the thread checks it right after accept
  // returns.
  impl_->stopping = true;
  // Wake the blocking accept with one connection of our own.
  try {
    net::io_context io;
    tcp::socket waker(io);
    waker.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port_));
  } catch (...) {
  }
  thread_.join();
}

std::string TestHttpsServer::url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

void TestHttpsServer::set_route(const std::string& path, Route route) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes[path] = std::move(route);
}

void TestHttpsServer::set_route(const std::string& path, const std::string& body) {
  // The other fields keep their defaults: status 200 and an announced length.
  set_route(path, Route{std::vector<std::uint8_t>(body.begin(), body.end())});
}

int TestHttpsServer::hits(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->hits.find(path);
  // A lookup by find leaves the map unchanged, and a path never requested gives 0.
  return it == impl_->hits.end() ? 0 : it->second;
}

}  // namespace lom::updater::test
