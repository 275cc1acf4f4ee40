#pragma once
// One line per step of an update, its recovery or its clean-up, on the program's stderr
// where its other messages go. Lines name folders and outcomes, never keys or addresses.
#include <string_view>

namespace lom::updater {

void log_update(std::string_view line);

}  // namespace lom::updater
