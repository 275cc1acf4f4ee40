#pragma once
// The loopback HTTP server that serves the embedded web client to the window.
#include <atomic>
#include <cstdint>
#include <memory>

#include "assets/embedded_asset.hpp"

namespace lom {

inline constexpr std::uint16_t LOCAL_SERVER_PORT = 1430;

// Whether this process's own server holds its port. The shell grants the local
// origins only while it does: another process on the port must get nothing.
struct LocalServerBinding {
  std::atomic<bool> bound{false};
  std::atomic<bool> ended{false};
};

// Body of the local server thread: binds 127.0.0.1:port and answers requests
// one after another for the life of the process; ends silently when it cannot bind.
void run_local_server(const AssetTable& assets, std::uint16_t port,
                      std::shared_ptr<LocalServerBinding> binding);

}  // namespace lom
