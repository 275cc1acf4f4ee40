/*
 * Turns the loosely typed payload of a bridge call into typed values or a message for the page.
 * Each public reader first fetches its key through value(), hands on that error unchanged, then
 * checks the JSON type and copies the content out, so results do not depend on the payload's
 * lifetime. Type errors are worded by invalid() around a description of the offending value. No
 * conversion between kinds takes place: the string "true" is not a boolean.
 */
#include "command_arguments.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace lom {
namespace {

// Quotes a string as the JSON reader does in its messages.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  // Read as unsigned, bytes of 0x80 and above are not mistaken for control characters, so UTF-8
  // text passes through unchanged.
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char escaped[16];
          std::snprintf(escaped, sizeof escaped, "\\u{%x}", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

// Shortest digits in plain notation, always with a decimal point ("1.0", "100000000000000000000.0").
std::string float_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  // Plain notation can be long: 1e308 takes 309 digits, and very small values need a similar run
  // of zeros after the point.
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  std::string text(buffer, ec == std::errc{} ? end : buffer);
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

// The kind of a value without the value itself.
std::string kind_of(const nlohmann::json& value) {
  // Names no content, which is why secret_string() uses it for its message; describe_json_value()
  // falls back on it for null, arrays and objects.
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "boolean";
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_integer:
      return "integer";
    case nlohmann::json::value_t::number_float:
      return "floating point";
    case nlohmann::json::value_t::string:
      return "string";
    case nlohmann::json::value_t::array:
      return "sequence";
    case nlohmann::json::value_t::object:
      return "map";
    default:
      return "value";
  }
}

}  // namespace

// The text contains the value itself for scalars, so it must not be used on a secret argument.
std::string describe_json_value(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::boolean:
      return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case nlohmann::json::value_t::number_unsigned:
      return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case nlohmann::json::value_t::number_integer:
      return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case nlohmann::json::value_t::number_float:
      return "floating point `" + float_text(value.get<double>()) + "`";
    case nlohmann::json::value_t::string:
      return "string " + quoted(value.get<std::string>());
    default:
      return kind_of(value);
  }
}

// The pointer leads into the payload, which this object holds by reference, so it is valid only
// while the payload lives and stays unchanged. A key present with the value null counts as found;
// the caller's type check then refuses it.
std::expected<const nlohmann::json*, std::string> CommandArguments::value(std::string_view key) const {
  if (std::holds_alternative<std::vector<std::uint8_t>>(payload_)) {
    return std::unexpected("command " + std::string(command_) + " expected a value for key " + std::string(key) +
                           " but the IPC call used a bytes payload");
  }
  const auto& args = std::get<nlohmann::json>(payload_);
  // JSON that is not an object is reported like an object without the key.
  if (args.is_object()) {
    auto it = args.find(key);
    if (it != args.end()) return &*it;
  }
  return std::unexpected("command " + std::string(command_) + " missing required key " + std::string(key));
}

std::string CommandArguments::invalid(std::string_view key, const std::string& description) const {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command_) + "`: " + description;
}

std::expected<std::string, std::string> CommandArguments::string(std::string_view key) const {
  auto v = value(key);
  if (!v) return std::unexpected(v.error());
  if (!(*v)->is_string())
    return std::unexpected(invalid(key, "invalid type: " + describe_json_value(**v) + ", expected a string"));
  return (*v)->get<std::string>();
}

std::expected<SecretArgument, std::string> CommandArguments::secret_string(std::string_view key) const {
  auto v = value(key);
  if (!v) return std::unexpected(v.error());
  // Only the kind is named: a PIN sent as the number 1234 is reported as "integer", without its
  // digits.
  if (!(*v)->is_string()) return std::unexpected(invalid(key, "invalid type: " + kind_of(**v) + ", expected a string"));
  // Copied once, straight from the arguments, with no temporary in between.
  return std::expected<SecretArgument, std::string>(std::in_place, (*v)->get_ref<const std::string&>());
}

std::expected<std::uint64_t, std::string> CommandArguments::u64(std::string_view key) const {
  auto v = value(key);
  if (!v) return std::unexpected(v.error());
  const auto& j = **v;
  // The unsigned test comes first because is_number_integer() is also true for unsigned numbers,
  // and those above the signed 64-bit maximum would not survive being read as int64_t.
  if (j.is_number_unsigned()) return j.get<std::uint64_t>();
  if (j.is_number_integer()) {
    auto n = j.get<std::int64_t>();
    // A signed number may still be non-negative, depending on how the JSON value was built, so the
    // sign is checked rather than assumed.
    if (n >= 0) return static_cast<std::uint64_t>(n);
    return std::unexpected(invalid(key, "invalid value: " + describe_json_value(j) + ", expected u64"));
  }
  // Floating-point numbers end here even when they are whole: 5.0 is refused as "floating point
  // `5.0`".
  return std::unexpected(invalid(key, "invalid type: " + describe_json_value(j) + ", expected u64"));
}

std::expected<bool, std::string> CommandArguments::boolean(std::string_view key) const {
  auto v = value(key);
  if (!v) return std::unexpected(v.error());
  if (!(*v)->is_boolean())
    return std::unexpected(invalid(key, "invalid type: " + describe_json_value(**v) + ", expected a boolean"));
  return (*v)->get<bool>();
}

// An empty array is valid and gives an empty vector.
std::expected<std::vector<std::string>, std::string> CommandArguments::strings(std::string_view key) const {
  auto v = value(key);
  if (!v) return std::unexpected(v.error());
  const auto& j = **v;
  if (!j.is_array())
    return std::unexpected(invalid(key, "invalid type: " + describe_json_value(j) + ", expected a sequence"));
  std::vector<std::string> out;
  out.reserve(j.size());
  for (const auto& element : j) {
    // One wrong element refuses the whole list, and the message describes that element, not its
    // position: ["a", 3] reports "integer `3`, expected a string" under the list's key.
    if (!element.is_string()) {
      return std::unexpected(invalid(key, "invalid type: " + describe_json_value(element) + ", expected a string"));
    }
    out.push_back(element.get<std::string>());
  }
  return out;
}

}  // namespace lom
