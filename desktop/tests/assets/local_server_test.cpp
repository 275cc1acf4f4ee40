#include <utility>  // Boost 1.74 asio needs std::exchange declared first under C++23

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// The start page asked for over one address; empty when it cannot connect.
std::string start_page_over(const char* address, std::uint16_t port) {
  asio::io_context io;
  tcp::socket s(io);
  boost::system::error_code ec;
  s.connect(tcp::endpoint(asio::ip::make_address(address), port), ec);
  if (ec) return "";
  asio::write(s, asio::buffer(std::string("GET /start HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n")));
  std::string answer;
  char buf[4096];
  while (!ec) answer.append(buf, s.read_some(asio::buffer(buf), ec));
  return answer;
}

// The server on a free port for the rest of the test process.
std::uint16_t start_server(const lom::LocalServerLimits& limits = {}) {
  const auto port = free_port();
  auto binding = std::make_shared<lom::LocalServerBinding>();
  std::thread([port, binding, limits] { lom::run_local_server(lom::TEST_SITE_ASSETS, port, binding, limits); })
      .detach();
  for (int i = 0; i < 200 && !binding->bound; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(binding->bound);
  return port;
}

class LocalServer : public ::testing::Test {
 protected:
  void SetUp() override { port_ = start_server(); }
  std::uint16_t port_ = 0;
};

// Waits up to `timeout` for the server to close the connection; false while it is open.
bool closed_by_server(tcp::socket& s, std::chrono::milliseconds timeout) {
  const timeval tv{static_cast<time_t>(timeout.count() / 1000), static_cast<suseconds_t>(timeout.count() % 1000 * 1000)};
  ::setsockopt(s.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  char buf[4096];
  while (true) {
    const auto n = ::recv(s.native_handle(), buf, sizeof buf, 0);
    if (n == 0) return true;
    if (n < 0) return errno != EAGAIN && errno != EWOULDBLOCK;
  }
}

// Reads one response's header and body of declared length from a kept connection.
std::string read_response(tcp::socket& s, std::string& pending) {
  char buf[4096];
  boost::system::error_code ec;
  while (pending.find("\r\n\r\n") == std::string::npos) {
    const auto n = s.read_some(asio::buffer(buf), ec);
    if (ec) return "";
    pending.append(buf, n);
  }
  const auto head_end = pending.find("\r\n\r\n") + 4;
  const auto length = std::stoul(header(pending.substr(0, head_end), "Content-Length"));
  while (pending.size() < head_end + length) {
    const auto n = s.read_some(asio::buffer(buf), ec);
    if (ec) return "";
    pending.append(buf, n);
  }
  auto response = pending.substr(0, head_end + length);
  pending.erase(0, head_end + length);
  return response;
}

std::size_t resident_kib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stoul(line.substr(6));
  }
  return 0;
}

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

TEST_F(LocalServer, AShortBodyIsSkippedAndTheConnectionKept) {
  asio::io_context io;
  tcp::socket s(io);
  s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_));
  // The body arrives after the header, in two pieces; the next request follows it.
  asio::write(s, asio::buffer(std::string("POST /start HTTP/1.1\r\nHost: x\r\nContent-Length: 11\r\n\r\nhello")));
  std::string pending;
  const auto first = read_response(s, pending);
  EXPECT_TRUE(first.starts_with("HTTP/1.1 200 OK\r\n")) << first;
  asio::write(s, asio::buffer(std::string(" worldGET /nu-exista/ HTTP/1.1\r\nHost: x\r\n\r\n")));
  EXPECT_TRUE(read_response(s, pending).starts_with("HTTP/1.1 404 Not Found\r\n"));
}

TEST_F(LocalServer, AHugeBodyIsAnsweredUnreadAndTheConnectionClosed) {
  const auto before = resident_kib();
  asio::io_context io;
  tcp::socket s(io);
  s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_));
  asio::write(s, asio::buffer(std::string("POST /start HTTP/1.1\r\nHost: x\r\nContent-Length: 67108864\r\n\r\n")));
  // The client keeps sending its body while it waits for the answer, as a browser does.
  std::atomic<std::size_t> sent{0};
  std::thread sender([&] {
    const std::string chunk(64 * 1024, 'b');
    while (sent < 64u * 1024 * 1024) {
      const auto n = ::send(s.native_handle(), chunk.data(), chunk.size(), MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
  });
  const timeval tv{10, 0};
  ::setsockopt(s.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  std::string response;
  char buf[4096];
  while (response.find("\r\n\r\n") == std::string::npos) {
    const auto n = ::recv(s.native_handle(), buf, sizeof buf, 0);
    if (n <= 0) break;
    response.append(buf, static_cast<std::size_t>(n));
  }
  EXPECT_TRUE(response.starts_with("HTTP/1.1 200 OK\r\n")) << response;
  EXPECT_EQ(header(response, "Connection"), "close");
  EXPECT_TRUE(closed_by_server(s, std::chrono::seconds(10)));
  ::shutdown(s.native_handle(), SHUT_RDWR);
  sender.join();
  EXPECT_LT(sent.load(), 64u * 1024 * 1024);
  // Nothing of what was sent is kept.
  EXPECT_LT(resident_kib(), before + 8 * 1024) << "sent " << sent.load() << " bytes";
  EXPECT_TRUE(get(port_, "/start").starts_with("HTTP/1.1 200 OK\r\n"));
}

TEST_F(LocalServer, ADeepPathIsNotFoundWithoutHoldingUpOtherClients) {
  std::string deep = "/contracte";
  for (int i = 0; i < 4000; ++i) deep += "/x";
  asio::io_context io;
  tcp::socket s(io);
  s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_));
  const auto started = std::chrono::steady_clock::now();
  std::string requests;
  for (int i = 0; i < 20; ++i) requests += "GET " + deep + "/ HTTP/1.1\r\nHost: x\r\n\r\n";
  std::thread deep_client([&] { asio::write(s, asio::buffer(requests)); });
  // Another client is answered meanwhile.
  EXPECT_TRUE(get(port_, "/contracte/42/").starts_with("HTTP/1.1 200 OK\r\n"));
  std::string pending;
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(read_response(s, pending).starts_with("HTTP/1.1 404 Not Found\r\n")) << i;
  }
  deep_client.join();
  // Before, each of these took seconds of the server's only thread.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(LocalServerLimits, ManyIdleConnectionsDoNotLockOutANewClient) {
  lom::LocalServerLimits limits;
  limits.max_connections = 32;
  const auto port = start_server(limits);
  // Descriptors for the clients' ends and the server's limit, not for one more each.
  rlimit saved{};
  ::getrlimit(RLIMIT_NOFILE, &saved);
  std::size_t open_now = 0;
  for (int fd = 0; fd < 4096; ++fd) open_now += ::fcntl(fd, F_GETFD) != -1;
  rlimit tight = saved;
  tight.rlim_cur = open_now + 200 + limits.max_connections + 16;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);

  asio::io_context io;
  const tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), port);
  std::vector<tcp::socket> idle;
  for (int i = 0; i < 200; ++i) {
    idle.emplace_back(io);
    idle.back().connect(ep);
  }
  // The server has taken them in (and made room) once it answers a request.
  const auto answer = get(port, "/start");
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n")) << answer;
  // The oldest idle ones gave way; the newest are still open.
  EXPECT_TRUE(closed_by_server(idle.front(), std::chrono::seconds(2)));
  EXPECT_FALSE(closed_by_server(idle.back(), std::chrono::milliseconds(200)));
  idle.clear();
  ::setrlimit(RLIMIT_NOFILE, &saved);
}

TEST(LocalServerLimits, AnUnfinishedHeaderIsCutOffWhileKeepAliveWaitsLonger) {
  lom::LocalServerLimits limits;
  limits.header_timeout = std::chrono::milliseconds(300);
  const auto port = start_server(limits);
  asio::io_context io;
  const tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), port);

  // A header sent a byte at a time never completes.
  tcp::socket slow(io);
  slow.connect(ep);
  const auto started = std::chrono::steady_clock::now();
  std::atomic<bool> stop{false};
  std::thread trickle([&] {
    for (char c : std::string("GET /start HTTP/1.1\r\nHost: localhost\r\nX-Slow: ")) {
      if (stop || ::send(slow.native_handle(), &c, 1, MSG_NOSIGNAL) != 1) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    while (!stop && ::send(slow.native_handle(), "a", 1, MSG_NOSIGNAL) == 1) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  EXPECT_TRUE(closed_by_server(slow, std::chrono::seconds(10)));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  stop = true;
  trickle.join();

  // A connection that was answered may stay quiet for longer than that.
  tcp::socket kept(io);
  kept.connect(ep);
  asio::write(kept, asio::buffer(std::string("GET /start HTTP/1.1\r\nHost: x\r\n\r\n")));
  std::string pending;
  EXPECT_TRUE(read_response(kept, pending).starts_with("HTTP/1.1 200 OK\r\n"));
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  asio::write(kept, asio::buffer(std::string("GET /robots.txt HTTP/1.1\r\nHost: x\r\n\r\n")));
  EXPECT_TRUE(read_response(kept, pending).starts_with("HTTP/1.1 200 OK\r\n"));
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

// "localhost" is ::1 as well as 127.0.0.1: the server answers on both, and
// holds the port on both, so no other process can take either one.
TEST(LocalServerBind, TheServerHoldsThePortOnEveryLoopbackAddressOfLocalhost) {
  const auto port = start_server();
  for (const char* address : {"127.0.0.1", "::1"}) {
    SCOPED_TRACE(address);
    const auto answer = start_page_over(address, port);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n")) << answer.substr(0, 80);
    asio::io_context io;
    boost::system::error_code ec;
    tcp::acceptor squatter(io);
    const tcp::endpoint endpoint(asio::ip::make_address(address), port);
    squatter.open(endpoint.protocol());
    if (endpoint.address().is_v6()) squatter.set_option(asio::ip::v6_only(true));
    squatter.set_option(asio::socket_base::reuse_address(true));
    squatter.bind(endpoint, ec);
    EXPECT_EQ(ec, asio::error::address_in_use);
  }
}

// A listener of another process on either address, or on both, before the start.
TEST(LocalServerBind, APortTakenOnEitherAddressIsNotHeld) {
  struct Case {
    const char* name;
    bool on_ipv4, on_ipv6;
  };
  for (const Case& taken : {Case{"127.0.0.1", true, false}, Case{"[::1]", false, true}, Case{"both", true, true}}) {
    SCOPED_TRACE(taken.name);
    asio::io_context io;
    const auto port = free_port();
    std::vector<tcp::acceptor> squatters;
    auto squat = [&](const char* address) {
      const tcp::endpoint endpoint(asio::ip::make_address(address), port);
      tcp::acceptor& squatter = squatters.emplace_back(io);
      squatter.open(endpoint.protocol());
      if (endpoint.address().is_v6()) squatter.set_option(asio::ip::v6_only(true));
      squatter.bind(endpoint);
      squatter.listen();
    };
    if (taken.on_ipv4) squat("127.0.0.1");
    if (taken.on_ipv6) squat("::1");
    auto listeners = lom::listen_local_server(port);
    ASSERT_FALSE(listeners);
    EXPECT_TRUE(listeners.error().in_use) << listeners.error().text;
    squatters.clear();
    // Once the other process is gone, the port is free for the program again.
    EXPECT_TRUE(lom::listen_local_server(port));
  }
}

namespace {

// Switches the IPv6 loopback address off or on in this process's network namespace.
bool set_ipv6_loopback(bool on) {
  std::ofstream knob("/proc/sys/net/ipv6/conf/lo/disable_ipv6");
  knob << (on ? "0" : "1");
  knob.flush();
  return bool(knob);
}

// Moves this test's process into a network namespace of its own (root only), with the
// loopback up but ::1 off, so switching ::1 touches neither the machine nor the tests
// that run beside it. Each test runs as a process of its own, so nothing else follows.
bool own_network_without_ipv6_loopback() {
  if (::unshare(CLONE_NEWNET) != 0) return false;
  if (!set_ipv6_loopback(false)) return false;
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return false;
  ifreq request{};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  bool up = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
  request.ifr_flags |= IFF_UP;
  up = up && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
  ::close(fd);
  return up;
}

}  // namespace

// ::1 switched off when the program starts and on again while it runs (an
// administrator, a VPN's leak guard): the port on ::1 is the program's from the
// start, so nobody else can listen there once the address is back, and the
// web view's connections to ::1 reach the program.
TEST(LocalServerBind, AnIpv6LoopbackSwitchedOnLaterIsHeldFromTheStart) {
  if (!own_network_without_ipv6_loopback()) GTEST_SKIP() << "needs root, for a network namespace of its own";
  const auto port = start_server();
  ASSERT_TRUE(set_ipv6_loopback(true));
  asio::io_context io;
  struct Squat {
    const char* name;
    const char* address;
    bool reuse_address, reuse_port;
  };
  for (const Squat& squat : {Squat{"[::1]", "::1", false, false}, Squat{"[::1] reusing", "::1", true, true},
                             Squat{"[::]", "::", false, false}, Squat{"[::] reusing", "::", true, true}}) {
    SCOPED_TRACE(squat.name);
    tcp::acceptor squatter(io);
    const tcp::endpoint endpoint(asio::ip::make_address(squat.address), port);
    squatter.open(endpoint.protocol());
    squatter.set_option(asio::ip::v6_only(true));
    if (squat.reuse_address) squatter.set_option(asio::socket_base::reuse_address(true));
    if (squat.reuse_port) {
      const int one = 1;
      ::setsockopt(squatter.native_handle(), SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
    }
    boost::system::error_code ec;
    squatter.bind(endpoint, ec);
    EXPECT_EQ(ec, asio::error::address_in_use);
  }
  const auto answer = start_page_over("::1", port);
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n")) << answer.substr(0, 80);
}
