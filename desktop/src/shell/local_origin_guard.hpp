#pragma once
// Pages at the local server's origin are this program's own only while this
// process's server holds the port. When another process answers there, its
// pages must get none of the grants of the loopback origins.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "local_server.hpp"

namespace lom::shell {

class LocalOriginGuard {
 public:
  // `granted_port`: the port of the loopback origins that the grants name.
  explicit LocalOriginGuard(std::uint16_t granted_port = LOCAL_SERVER_PORT) : granted_port_(granted_port) {}

  // The server of this process, on `port` (the granted port, or another one in tests).
  void serve(std::uint16_t port, std::shared_ptr<const LocalServerBinding> binding);

  // The URL the grant check must see for a page, or nullopt when the page must
  // get nothing: it sits at a loopback origin of the local server that this
  // process's server does not hold. A page of this process's server on a moved
  // port is seen at the granted port.
  std::optional<std::string> url_for_check(std::string_view page_url) const;

  // Whether a page at this URL is this program's own (its server holds the port).
  bool is_own_server_page(std::string_view page_url) const;

 private:
  std::uint16_t granted_port_;
  std::optional<std::uint16_t> own_port_;
  std::shared_ptr<const LocalServerBinding> binding_;
};

}  // namespace lom::shell
