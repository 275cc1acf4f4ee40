#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lom {

// Decompresses one Brotli stream whose decompressed length the build recorded.
std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> stream,
                                                           std::size_t length);

}  // namespace lom
