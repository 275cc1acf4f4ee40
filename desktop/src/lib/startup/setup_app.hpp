#pragma once
// The setup step: starts the local server thread, then opens the window "main"
// on the server's start page.
#include <cstdint>
#include <optional>
#include <string>

#include "shell/shell.hpp"

namespace lom {

// The main window as the setup step builds it, for `port`.
shell::App::WindowOptions main_window_options(std::uint16_t port);

// Answers nullopt, or the window's error (which the caller makes fatal).
std::optional<std::string> setup_app(std::uint16_t port, shell::App& app);

}  // namespace lom
