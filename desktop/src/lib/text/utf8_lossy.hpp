#pragma once
#include <string>
#include <string_view>

namespace lom {

// The bytes as UTF-8, each invalid sequence replaced by U+FFFD (one per maximal
// invalid subpart, as the Unicode standard recommends for lossy readers).
std::string utf8_lossy(std::string_view bytes);

}  // namespace lom
