#pragma once
// The "app" service: the program's version, name and identifier from the context.
#include <memory>

#include "../shell.hpp"

namespace lom::shell {

std::unique_ptr<Service> make_app_service(const AppContext& context);

}  // namespace lom::shell
