#pragma once
// The "notification" service: permission check, permission request and a
// notification with a title and a body, through the desktop's notification service.
#include <memory>

#include "../shell.hpp"

namespace lom::shell {

std::unique_ptr<Service> make_notification_service(const AppContext& context);

}  // namespace lom::shell
