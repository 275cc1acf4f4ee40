#pragma once
// The "process" service: end the program with a code, or restart it.
#include <memory>

#include "../shell.hpp"

namespace lom::shell {

std::unique_ptr<Service> make_process_service();

}  // namespace lom::shell
