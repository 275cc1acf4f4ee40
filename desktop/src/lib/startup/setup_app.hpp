#pragma once
// The setup step: takes the local server's port and starts its thread, then
// opens the window "main" on the server's start page; when the port is taken,
// the window shows why and loads nothing from it.
#include <cstdint>
#include <optional>
#include <string>

#include "shell/shell.hpp"

namespace lom {

// The main window as the setup step builds it, for `port`.
shell::App::WindowOptions main_window_options(std::uint16_t port);

// What the window says when the port is held: by another program, or by a LOM
// already open (the program keeps no single-instance guard).
shell::App::WindowNotice port_taken_notice(std::uint16_t port);

// What the windows say once the server lost the port while the program runs.
shell::App::WindowNotice port_lost_notice(std::uint16_t port);

// Answers nullopt, or the window's error (which the caller makes fatal).
std::optional<std::string> setup_app(std::uint16_t port, shell::App& app);

}  // namespace lom
