#pragma once
// "localhost" resolves to ::1 as well as 127.0.0.1, and the web view tries
// ::1 first. The local server listens on 127.0.0.1 only, so another process
// listening on [::1]:port would serve the window's pages at the local origin.
// Holding [::1]:port bound (not listening) keeps others off it, while the web
// view's connection there is refused at once and goes on to 127.0.0.1.
#include <cstdint>

namespace lom {

// Answers false when another process already holds [::1]:port; true when this
// process now holds it, or when the machine has no IPv6 loopback.
bool reserve_ipv6_loopback_port(std::uint16_t port);

}  // namespace lom
