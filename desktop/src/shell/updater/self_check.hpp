#pragma once
// The program's check mode: an update starts its new program this way before it replaces
// the old one, to see that it loads on this machine.
#include <optional>
#include <string_view>

namespace lom::updater {

inline constexpr std::string_view kSelfCheckArgument = "--self-check";

// With the one argument `--self-check`: prints `version` and a line feed on standard output
// and answers the exit code (0), having opened nothing. Else none: the program starts as usual.
std::optional<int> answer_self_check(int argc, const char* const* argv, std::string_view version);

}  // namespace lom::updater
