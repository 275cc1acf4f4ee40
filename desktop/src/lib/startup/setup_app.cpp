#include "setup_app.hpp"

#include <cstdio>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "app_context.hpp"
#include "fatal_error.hpp"
#include "local_server.hpp"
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

shell::App::WindowNotice port_taken_notice(std::uint16_t port) {
  return {"LOM nu poate porni",
          "Portul " + std::to_string(port) +
              " este deja folosit: poate LOM este deja deschis, sau alt program folosește portul. Închide "
              "fereastra LOM deschisă sau programul care folosește portul și pornește LOM din nou."};
}

shell::App::WindowNotice port_lost_notice(std::uint16_t port) {
  return {"LOM nu poate continua",
          "Programul nu mai ține portul " + std::to_string(port) +
              ", de pe care își încarcă paginile. Închide LOM și pornește-l din nou."};
}

std::optional<std::string> setup_app(std::uint16_t port, shell::App& app) {
  const AssetTable* assets = app.context().assets;
  auto options = main_window_options(port);
  if (!parse_url(options.url)) fatal_error("URL valid");
  // The port is held on every address of "localhost" before the window asks for
  // anything: a page from whoever else answers there would be at the client's
  // origin, with its stored session and data.
  auto listeners = listen_local_server(port);
  if (!listeners) {
    std::fprintf(stderr, "lom: the local server cannot listen on %s\n", listeners.error().text.c_str());
    options.notice = port_taken_notice(port);
    return app.open_window(options);
  }
  auto binding = std::make_shared<LocalServerBinding>();
  // The port is no longer the program's: whoever takes it next must get no request of the window.
  binding->on_end = [&app, port] { app.show_notice(port_lost_notice(port)); };
  auto held = std::make_shared<LocalServerListeners>(std::move(*listeners));
  try {
    // Never joined: the server lives as long as the process.
    std::thread([assets, held, binding] { serve_local_server(*assets, std::move(*held), binding); }).detach();
  } catch (const std::system_error&) {
    fatal_error("failed to spawn thread");
  }
  // Pages at the server's origin get their grants only while this server holds the port.
  app.serve_local_origin(port, binding);
  return app.open_window(options);
}

}  // namespace lom
