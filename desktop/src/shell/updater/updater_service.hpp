#pragma once
// The updater service of the shell, named "updater": the commands check, download,
// install and download_and_install ("plugin:updater|check" and friends). The update
// endpoint and the public key come from the application context.
#include <memory>

#include "../shell.hpp"

namespace lom {

struct AppContext;

std::unique_ptr<shell::Service> make_updater_service(const AppContext& context);

}  // namespace lom
