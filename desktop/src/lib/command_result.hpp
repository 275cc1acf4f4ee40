#pragma once
// What a bridge command answers: a JSON value that resolves the page's promise,
// or a message string that rejects it.
#include <expected>
#include <string>

#include <nlohmann/json.hpp>

namespace lom {

// Ordered, so that records keep their field order on the wire.
using CommandResult = std::expected<nlohmann::ordered_json, std::string>;

inline CommandResult command_error(std::string message) { return std::unexpected(std::move(message)); }

}  // namespace lom
