#include "setup_app.hpp"

#include <string>
#include <memory>
#include <system_error>
#include <thread>

#include "app_context.hpp"
#include "fatal_error.hpp"
#include "local_server.hpp"
#include "loopback_reservation.hpp"
#include "url_pattern.hpp"

namespace lom {

shell::App::WindowOptions main_window_options(std::uint16_t port) {
  shell::App::WindowOptions options;
  options.label = "main";
  options.url = "http://localhost:" + std::to_string(port) + "/start";
  options.title = "LOM";
  options.width = 1400;
  options.height = 900;
  options.min_width = 1024;
  options.min_height = 700;
  return options;
}

std::optional<std::string> setup_app(std::uint16_t port, shell::App& app) {
  const AssetTable* assets = app.context().assets;
  auto binding = std::make_shared<LocalServerBinding>();
  const bool ipv6_loopback_ours = reserve_ipv6_loopback_port(port);
  try {
    // Never joined: the server lives as long as the process, or ends when it cannot bind.
    std::thread([assets, port, binding] { run_local_server(*assets, port, binding); }).detach();
  } catch (const std::system_error&) {
    fatal_error("failed to spawn thread");
  }
  // Pages at the server's origin get their grants only while this server holds
  // the port, and only when no other process can answer there over ::1.
  if (ipv6_loopback_ours) app.serve_local_origin(port, binding);

  auto options = main_window_options(port);
  if (!parse_url(options.url)) fatal_error("URL valid");
  return app.open_window(options);
}

}  // namespace lom
