#pragma once
// The whole start-up of the desktop program.
#include <cstdint>

#include "assets/embedded_asset.hpp"
#include "local_server.hpp"

namespace lom {

struct StartupOptions {
  const AssetTable* assets = nullptr;            // the web client served to the window
  std::uint16_t port = LOCAL_SERVER_PORT;        // the local server's port
  bool fail_context = false;                     // the context thread fails (start-up failure tests)
};

// Assembles the application, builds the context and runs the event loop; never returns.
[[noreturn]] void run_with(const StartupOptions& options);

// The program's start-up: the embedded web client on port 1430.
[[noreturn]] void run();

}  // namespace lom
