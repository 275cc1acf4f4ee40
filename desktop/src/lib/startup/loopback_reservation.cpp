#include "loopback_reservation.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace lom {

bool reserve_ipv6_loopback_port(std::uint16_t port) {
  int fd = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;  // no IPv6 here: localhost cannot reach ::1
  int only_v6 = 1;
  setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &only_v6, sizeof only_v6);
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_port = htons(port);
  address.sin6_addr = in6addr_loopback;
  // Without SO_REUSEADDR nobody else can bind the address while we hold it.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return true;  // held for the process's life
  int error = errno;
  close(fd);
  return error != EADDRINUSE;
}

}  // namespace lom
