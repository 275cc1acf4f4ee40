#include "automation_request.hpp"

#include <algorithm>
#include <charconv>

namespace lom::shell {
namespace {

// "host:port" with a loopback host: the automation server must never listen
// where another machine could reach it and drive the signed-in window.
bool is_loopback_server(std::string_view server) {
  auto colon = server.rfind(':');
  if (colon == std::string_view::npos) return false;
  std::string_view host = server.substr(0, colon), port = server.substr(colon + 1);
  unsigned value = 0;
  auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
  if (error != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535) return false;
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

}  // namespace

bool automation_requested(const std::vector<std::string>& args, std::string_view inspector_server) {
  return std::ranges::find(args, "--automation") != args.end() && is_loopback_server(inspector_server);
}

}  // namespace lom::shell
