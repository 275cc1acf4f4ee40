#include <utility>  // Boost 1.74 asio needs std::exchange declared first under C++23

#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <chrono>
#include <thread>

#include "local_server.hpp"
#include "test_site.hpp"

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

std::uint16_t free_port() {
  asio::io_context io;
  tcp::acceptor a(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  return a.local_endpoint().port();
}

// Sends raw bytes and reads until the server closes the connection.
std::string send_raw(std::uint16_t port, const std::string& request) {
  asio::io_context io;
  tcp::socket s(io);
  s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  asio::write(s, asio::buffer(request));
  std::string out;
  boost::system::error_code ec;
  char buf[4096];
  while (true) {
    const auto n = s.read_some(asio::buffer(buf), ec);
    if (ec) break;
    out.append(buf, n);
  }
  return out;
}

std::string get(std::uint16_t port, const std::string& target, const std::string& method = "GET",
                const std::string& extra = "") {
  return send_raw(port, method + " " + target + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n" + extra + "\r\n");
}

std::string header(const std::string& response, const std::string& name) {
  const auto at = response.find("\r\n" + name + ": ");
  if (at == std::string::npos) return "";
  const auto start = at + name.size() + 4;
  return response.substr(start, response.find("\r\n", start) - start);
}

std::string body_of(const std::string& response) { return response.substr(response.find("\r\n\r\n") + 4); }

class LocalServer : public ::testing::Test {
 protected:
  void SetUp() override {
    port_ = free_port();
    binding_ = std::make_shared<lom::LocalServerBinding>();
    std::thread([port = port_, binding = binding_] { lom::run_local_server(lom::TEST_SITE_ASSETS, port, binding); })
        .detach();
    for (int i = 0; i < 200 && !binding_->bound; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(binding_->bound);
  }
  std::uint16_t port_ = 0;
  std::shared_ptr<lom::LocalServerBinding> binding_;
};

}  // namespace

TEST_F(LocalServer, ServesPagesWithTheirTypeAndNoCache) {
  const auto r = get(port_, "/contracte/42/");
  EXPECT_TRUE(r.starts_with("HTTP/1.1 200 OK\r\n"));
  EXPECT_EQ(header(r, "Content-Type"), "text/html");
  EXPECT_EQ(header(r, "Cache-Control"), "no-cache");
  EXPECT_EQ(body_of(r), "<!DOCTYPE html><html><body>contract</body></html>");
}

TEST_F(LocalServer, BuildFilesAreImmutableOnlyUnderTheLiteralPrefix) {
  const std::pair<const char*, const char*> cases[] = {
      {"/_next/static/chunks/125-f71f7220943c862d.js", "public, max-age=31536000, immutable"},
      {"/_next/static/chunks/125-f71f7220943c862d.js?v=2", "public, max-age=31536000, immutable"},
      {"/_next/%73tatic/chunks/125-f71f7220943c862d.js", "no-cache"},
  };
  for (const auto& [target, rule] : cases) {
    const auto r = get(port_, target);
    EXPECT_TRUE(r.starts_with("HTTP/1.1 200 OK\r\n")) << target;
    EXPECT_EQ(header(r, "Content-Type"), "text/javascript") << target;
    EXPECT_EQ(header(r, "Cache-Control"), rule) << target;
    EXPECT_EQ(body_of(r), "console.log(\"chunk\");") << target;
  }
}

TEST_F(LocalServer, MethodAndRangeDoNotChangeTheAnswer) {
  const auto plain = get(port_, "/start");
  EXPECT_EQ(get(port_, "/start", "POST", "Content-Length: 5\r\n\r\nhello"), plain);
  EXPECT_EQ(get(port_, "/start", "PUT"), plain);
  EXPECT_EQ(get(port_, "/start", "GET", "Range: bytes=0-3\r\n"), plain);
  const auto head = get(port_, "/start", "HEAD");
  EXPECT_TRUE(head.starts_with("HTTP/1.1 200 OK\r\n"));
  EXPECT_EQ(header(head, "Content-Length"), header(plain, "Content-Length"));
  EXPECT_EQ(body_of(head), "");
}

TEST_F(LocalServer, AnswersNotFoundAsPlainText) {
  const auto r = get(port_, "/nu-exista/");
  EXPECT_TRUE(r.starts_with("HTTP/1.1 404 Not Found\r\n"));
  EXPECT_EQ(header(r, "Content-Type"), "text/plain; charset=UTF-8");
  EXPECT_EQ(header(r, "Cache-Control"), "");
  EXPECT_EQ(body_of(r), "Not found");
}

TEST_F(LocalServer, ASilentOrVanishedClientDoesNotHoldUpOthers) {
  asio::io_context io;
  tcp::socket silent(io), partial(io), vanished(io);
  const tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), port_);
  silent.connect(ep);
  partial.connect(ep);
  asio::write(partial, asio::buffer(std::string("GET /start HTTP/1.1\r\nHost: loc")));
  vanished.connect(ep);
  asio::write(vanished, asio::buffer(std::string("GET /start HTTP/1.1\r\nHost: localhost\r\n\r\n")));
  vanished.close();
  EXPECT_TRUE(get(port_, "/start").starts_with("HTTP/1.1 200 OK\r\n"));
  // Keep-alive: two requests on one connection are answered in order.
  const auto both = send_raw(port_,
                             "GET /robots.txt HTTP/1.1\r\nHost: x\r\n\r\nGET /nu-exista/ HTTP/1.1\r\nHost: x\r\n"
                             "Connection: close\r\n\r\n");
  const auto first = both.find("HTTP/1.1 200 OK");
  const auto second = both.find("HTTP/1.1 404 Not Found");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
}

TEST(LocalServerBind, ATakenPortEndsTheServerSilently) {
  asio::io_context io;
  tcp::acceptor squatter(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  const auto port = squatter.local_endpoint().port();
  auto binding = std::make_shared<lom::LocalServerBinding>();
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  lom::run_local_server(lom::TEST_SITE_ASSETS, port, binding);  // returns instead of serving
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(binding->bound);
  EXPECT_TRUE(binding->ended);
}
