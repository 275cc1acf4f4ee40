#pragma once
// Reads the program's own icon PNG into the raw RGBA pixels the window shell
// wants. Only 8-bit RGBA, non-interlaced images: what our icon script writes.
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace lom::context_gen {

struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;  // rows top down, 4 bytes a pixel
};

std::expected<RgbaImage, std::string> decode_png_rgba(std::span<const std::uint8_t> file);

}  // namespace lom::context_gen
