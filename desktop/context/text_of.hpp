#pragma once
// Joins message parts into one text (g++ 12 has no <format>).
#include <sstream>
#include <string>

namespace lom {

template <class... Parts>
std::string text_of(const Parts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

}  // namespace lom
