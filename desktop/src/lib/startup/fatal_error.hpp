#pragma once
// Start-up failures are fatal: one line on standard error, exit code 101.
#include <string_view>

namespace lom {

inline constexpr int FATAL_EXIT_CODE = 101;

[[noreturn]] void fatal_error(std::string_view message);

}  // namespace lom
