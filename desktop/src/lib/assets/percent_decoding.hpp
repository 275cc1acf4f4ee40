#pragma once
#include <string>
#include <string_view>

namespace lom {

// "%" and two hexadecimal digits become that byte; any other "%" stays as it is.
// The bytes are then read as UTF-8, malformed sequences becoming U+FFFD.
std::string percent_decode(std::string_view text);

}  // namespace lom
