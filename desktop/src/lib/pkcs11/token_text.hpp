#pragma once
// Text fields that tokens hand back as raw bytes (labels).
#include <string>
#include <string_view>

#include "text/utf8_lossy.hpp"

namespace lom::pkcs11 {

using lom::utf8_lossy;

// Without Unicode white space at both ends (a token pads its label with blanks).
std::string trim_white_space(std::string_view text);

}  // namespace lom::pkcs11
