#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lom {

// The type that a file's leading magic numbers name, if any.
std::optional<std::string> detect_mime_by_magic(std::span<const std::uint8_t> bytes);

// The MIME type served for a file: its magic numbers first (never for ".svg"),
// then the extension of the requested path, then "text/html".
std::string mime_type_for(std::span<const std::uint8_t> bytes, std::string_view requested_path);

}  // namespace lom
