#pragma once
// Text fields that tokens hand back as raw bytes (labels).
#include <string>
#include <string_view>

namespace lom::pkcs11 {

// The bytes as UTF-8, each invalid sequence replaced by U+FFFD (one per
// maximal invalid subpart, as the Unicode standard recommends).
std::string utf8_lossy(std::string_view bytes);

// Without Unicode white space at both ends (a token pads its label with blanks).
std::string trim_white_space(std::string_view text);

}  // namespace lom::pkcs11
