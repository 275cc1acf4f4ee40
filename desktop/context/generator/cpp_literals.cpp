/*
 * Turns runtime data into C++ source text that a generator can paste into a file. The string
 * writer handles one byte at a time and the array writer prints hex elements. The JSON writer
 * recurses through objects and arrays, using the string writer for keys and string values, and
 * returns one nested expression. Nothing is shared between calls.
 */
#include "cpp_literals.hpp"

#include <cstdio>

namespace lom::context_gen {

std::string cpp_string_literal(std::string_view text) {
  constexpr std::size_t kLineBytes = 96;
  std::string out = "\"";
  std::size_t on_line = 0;
  for (unsigned char c : text) {
    // The count is of input bytes, not of characters written, so a line of 96 escaped bytes is 384
    // characters long. Testing before the byte is written means a break never falls inside an
    // escape.
    if (on_line >= kLineBytes) {
      out += "\"\n    \"";
      on_line = 0;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f && c != '?') {  // '?' avoids trigraph surprises
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\%03o", static_cast<unsigned>(c));
      out += escaped;  // three octal digits never run into the next character
    }
    ++on_line;
  }
  out += '"';
  return out;
}

std::string cpp_byte_array(std::span<const std::uint8_t> bytes) {
  std::string out = "{";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) out += "\n    ";
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x,", static_cast<unsigned>(bytes[i]));
    out += hex;
  }
  out += "\n}";
  return out;
}

std::string cpp_json_expression(const nlohmann::ordered_json& value) {
  using Json = nlohmann::ordered_json;
  switch (value.type()) {
    case Json::value_t::object: {
      std::string out = "nlohmann::ordered_json::object({";
      bool first = true;
      for (const auto& [key, member] : value.items()) {
        if (!first) out += ", ";
        first = false;
        out += "{" + cpp_string_literal(key) + ", " + cpp_json_expression(member) + "}";
      }
      return out + "})";
    }
    case Json::value_t::array: {
      // Naming array() matters: a bare brace list whose elements are all pairs led by a string,
      // such as [["a", 1]], would be taken for an object.
      std::string out = "nlohmann::ordered_json::array({";
      bool first = true;
      for (const auto& member : value) {
        if (!first) out += ", ";
        first = false;
        out += cpp_json_expression(member);
      }
      return out + "})";
    }
    case Json::value_t::string:
      return "nlohmann::ordered_json(std::string(" + cpp_string_literal(value.get<std::string>()) + "))";
    case Json::value_t::boolean:
      return value.get<bool>() ? "nlohmann::ordered_json(true)" : "nlohmann::ordered_json(false)";
    case Json::value_t::number_integer:
      return "nlohmann::ordered_json(std::int64_t{" + std::to_string(value.get<std::int64_t>()) + "})";
    case Json::value_t::number_unsigned:
      // The suffix keeps values above the signed 64-bit maximum, such as 18446744073709551615,
      // valid as decimal literals.
      return "nlohmann::ordered_json(std::uint64_t{" + std::to_string(value.get<std::uint64_t>()) + "u})";
    case Json::value_t::number_float: {
      char number[40];
      std::snprintf(number, sizeof number, "%.17g", value.get<double>());
      return std::string("nlohmann::ordered_json(") + number + ")";
    }
    default:
      return "nlohmann::ordered_json(nullptr)";
  }
}

}  // namespace lom::context_gen
