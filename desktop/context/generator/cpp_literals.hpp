#pragma once
// C++ source text for constants: strings and byte arrays that survive any
// content (quotes, backslashes, NULs, UTF-8) and JSON values as initialisers.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

namespace lom::context_gen {

// One or more adjacent string literals, broken into lines of moderate length.
std::string cpp_string_literal(std::string_view text);

// "{0x12, 0x34, ...}" broken into lines.
std::string cpp_byte_array(std::span<const std::uint8_t> bytes);

// An expression that builds the same nlohmann::ordered_json value.
std::string cpp_json_expression(const nlohmann::ordered_json& value);

}  // namespace lom::context_gen
