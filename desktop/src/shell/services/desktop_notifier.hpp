#pragma once
// The system's side of the notification service: the desktop's notification
// service. One implementation per platform.
#include <functional>
#include <optional>
#include <string>

namespace lom::shell {

// Raises one notification; `done` gets nullopt, or the error text, on the main thread.
void send_desktop_notification(const std::string& app_name, const std::string& title, const std::string& body,
                               std::function<void(std::optional<std::string>)> done);

}  // namespace lom::shell
