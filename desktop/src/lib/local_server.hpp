#pragma once
// The loopback HTTP server that serves the embedded web client to the window.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "assets/embedded_asset.hpp"

namespace lom {

inline constexpr std::uint16_t LOCAL_SERVER_PORT = 1430;

// Whether this process's own server holds its port. The shell grants the local
// origins only while it does: another process on the port must get nothing.
struct LocalServerBinding {
  std::atomic<bool> bound{false};
  std::atomic<bool> ended{false};
  // Called on the server's thread when a server that served ends (it lost its
  // listeners); set before the server starts.
  std::function<void()> on_end;
};

// What one client may hold of the server's only thread and its descriptors.
struct LocalServerLimits {
  // Open connections at once; a new one closes the connection idle the longest.
  std::size_t max_connections = 128;
  // For a request's header, from the connection's start or its request's first byte.
  std::chrono::milliseconds header_timeout{10'000};
  // An idle keep-alive connection between requests; it costs the server nothing meanwhile.
  std::chrono::milliseconds idle_timeout{120'000};
  // A body up to this length is skipped unread and the connection kept; a longer
  // or chunked one is answered and the connection closed. No body is ever kept.
  std::size_t max_skipped_body = 64 * 1024;
};

// The server's listening sockets on every address "localhost" names (127.0.0.1
// and, where the machine has it, ::1), taken before the window loads anything:
// the web view tries ::1 first, so a port held on 127.0.0.1 alone would leave
// the window's pages to whoever listens on [::1].
class LocalServerListeners {
 public:
  struct Parts;
  explicit LocalServerListeners(std::unique_ptr<Parts> parts);
  LocalServerListeners(LocalServerListeners&&) noexcept;
  LocalServerListeners& operator=(LocalServerListeners&&) noexcept;
  ~LocalServerListeners();
  Parts& parts() { return *parts_; }

 private:
  std::unique_ptr<Parts> parts_;
};

// Why the port could not be held.
struct LocalServerListenFailure {
  bool in_use = false;  // another process holds it on one of the addresses
  std::string text;     // the address and the system's reason, for the log
};

std::expected<LocalServerListeners, LocalServerListenFailure> listen_local_server(std::uint16_t port);

// Answers requests on `listeners` one after another for the life of the process.
void serve_local_server(const AssetTable& assets, LocalServerListeners listeners,
                        std::shared_ptr<LocalServerBinding> binding, const LocalServerLimits& limits = {});

// Both of the above in one: ends silently when it cannot hold the port.
void run_local_server(const AssetTable& assets, std::uint16_t port,
                      std::shared_ptr<LocalServerBinding> binding, const LocalServerLimits& limits = {});

}  // namespace lom
