/*
 * Answers HTTP CONNECT requests on one background thread, which accepts a client, notes its
 * request line and relays bytes between it and a loopback target until either side ends. The
 * constructor has the listener and a wake pipe ready before it starts the thread; the destructor
 * writes to that pipe and joins. The list of request lines is shared with callers under a mutex.
 * Clients are served one at a time, so a second one waits until the first tunnel closes.
 */
#include "recording_proxy.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace lom::updater::test {

namespace {

sockaddr_in loopback(unsigned short port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// One send may take only part of the data, so this loops until all of it is out; false means the
// connection failed. MSG_NOSIGNAL makes a write to a closed peer an error instead of a SIGPIPE
// that would end the test process.
bool send_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

RecordingProxy::RecordingProxy() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  // Port 0 lets the system choose a free port, which getsockname reads back below.
  auto address = loopback(0);
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::pipe(wake_) != 0) {
    throw std::runtime_error("the test proxy cannot listen");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { run(); });
}

RecordingProxy::~RecordingProxy() {
  // Nothing reads this byte, so the pipe stays readable: it first ends a running tunnel in serve()
  // and then the loop in run().
  char byte = 1;
  (void)!::write(wake_[1], &byte, 1);
  thread_.join();
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

std::vector<std::string> RecordingProxy::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void RecordingProxy::run() {
  while (true) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) return;
    if (fds[1].revents) return;
    int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    serve(client);
    ::close(client);
  }
}

void RecordingProxy::serve(int client) {
  std::string head;
  char buffer[16384];
  while (head.find("\r\n\r\n") == std::string::npos) {
    ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    head.append(buffer, static_cast<std::size_t>(n));
  }
  std::string line = head.substr(0, head.find("\r\n"));
  {
    // Recorded before the target is checked, so refused requests are listed too.
    std::lock_guard lock(mutex_);
    requests_.push_back(line);
  }
  // "CONNECT 127.0.0.1:PORT HTTP/1.1"
  const std::string prefix = "CONNECT 127.0.0.1:";
  if (line.rfind(prefix, 0) != 0) {
    send_all(client, "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n", 45);
    return;
  }
  auto port = static_cast<unsigned short>(std::stoi(line.substr(prefix.size())));
  int upstream = ::socket(AF_INET, SOCK_STREAM, 0);
  auto address = loopback(port);
  if (upstream < 0 || ::connect(upstream, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    send_all(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n", 47);
    if (upstream >= 0) ::close(upstream);
    return;
  }
  const std::string ok = "HTTP/1.1 200 Connection established\r\n\r\n";
  send_all(client, ok.data(), ok.size());
  // Anything the client sent after the request head belongs to the tunnel.
  std::string rest = head.substr(head.find("\r\n\r\n") + 4);
  if (!rest.empty()) send_all(upstream, rest.data(), rest.size());
  while (true) {
    pollfd fds[3] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 3, -1) < 0 || fds[2].revents) break;
    bool done = false;
    for (int i = 0; i < 2 && !done; ++i) {
      if (!fds[i].revents) continue;
      ssize_t n = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
      // Index 1 - i is the opposite end: client bytes (0) go upstream (1) and the reverse. End of
      // stream or an error on one side closes the whole tunnel.
      if (n <= 0 || !send_all(fds[1 - i].fd, buffer, static_cast<std::size_t>(n))) done = true;
    }
    if (done) break;
  }
  ::close(upstream);
}

}  // namespace lom::updater::test
