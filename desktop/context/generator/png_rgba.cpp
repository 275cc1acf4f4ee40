/*
 * Decodes a PNG held in memory into tightly packed RGBA rows, or answers with a message at the
 * first problem. One pass over the chunks checks their checksums, takes the size from the header
 * and gathers the compressed data. That data is then inflated in one go and the row filters are
 * undone from the top row down, because a row may be predicted from the finished row above it.
 */
#include "png_rgba.hpp"

#include <zlib.h>

#include <array>
#include <cstdlib>

#include "text_of.hpp"

namespace lom::context_gen {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint32_t kMaxSide = 4096;

// The caller must make sure that four bytes exist from this offset. Each byte is widened before
// shifting, so a top byte of 0x80 or more does not shift into the sign bit of an int.
std::uint32_t read_be32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) | (std::uint32_t{bytes[at + 2]} << 8) |
         std::uint32_t{bytes[at + 3]};
}

// Picks the neighbour closest to a + b - c. With a=10, b=20, c=15 the estimate is 15, the
// distances are 5, 5 and 0, and c wins. Ties go to a, then b; the order must match the encoder's
// or the pixels drift.
std::uint8_t paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  if (pb <= pc) return static_cast<std::uint8_t>(b);
  return static_cast<std::uint8_t>(c);
}

}  // namespace

std::expected<RgbaImage, std::string> decode_png_rgba(std::span<const std::uint8_t> file) {
  if (file.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), file.begin())) {
    return std::unexpected("not a PNG file");
  }
  RgbaImage image;
  std::vector<std::uint8_t> compressed;
  bool have_header = false, have_end = false;
  std::size_t at = kSignature.size();
  while (at < file.size() && !have_end) {
    // Twelve bytes are the length, type and checksum fields around the data. Checking for them
    // first keeps the subtraction in the next length test from wrapping below zero.
    if (file.size() - at < 12) return std::unexpected("truncated chunk");
    std::uint32_t length = read_be32(file, at);
    if (length > file.size() - at - 12) return std::unexpected("chunk longer than the file");
    std::span<const std::uint8_t> type_and_data = file.subspan(at + 4, 4 + length);
    std::uint32_t stored_crc = read_be32(file, at + 8 + length);
    // The checksum covers the type and the data but not the length field.
    if (crc32(0, type_and_data.data(), static_cast<uInt>(type_and_data.size())) != stored_crc) {
      return std::unexpected("chunk checksum mismatch");
    }
    std::string type(type_and_data.begin(), type_and_data.begin() + 4);
    std::span<const std::uint8_t> data = type_and_data.subspan(4);
    if (type == "IHDR") {
      if (length != 13) return std::unexpected("bad IHDR length");
      image.width = read_be32(data, 0);
      image.height = read_be32(data, 4);
      if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        return std::unexpected("image size out of range");
      }
      if (data[8] != 8 || data[9] != 6 || data[10] != 0 || data[11] != 0 || data[12] != 0) {
        return std::unexpected("only 8-bit RGBA, non-interlaced PNGs are read");
      }
      have_header = true;
    } else if (type == "IDAT") {
      if (!have_header) return std::unexpected("IDAT before IHDR");
      // The IDAT chunks together carry a single zlib stream that may be split anywhere, so they
      // are joined before inflating.
      compressed.insert(compressed.end(), data.begin(), data.end());
    } else if (type == "IEND") {
      have_end = true;
    }
    at += 12 + length;
  }
  if (!have_header || !have_end) return std::unexpected("missing IHDR or IEND");

  const std::size_t stride = std::size_t{image.width} * 4;
  // Each row is preceded by one filter byte: a 2x2 image has a stride of 8, 18 raw bytes and 16
  // pixel bytes.
  std::vector<std::uint8_t> raw((stride + 1) * image.height);
  uLongf raw_length = static_cast<uLongf>(raw.size());
  // Too much data makes zlib fail because the buffer is full; too little shows up as a short
  // raw_length.
  if (uncompress(raw.data(), &raw_length, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK ||
      raw_length != raw.size()) {
    return std::unexpected("pixel data does not inflate to the image size");
  }

  image.pixels.resize(stride * image.height);
  for (std::size_t y = 0; y < image.height; ++y) {
    std::uint8_t filter = raw[y * (stride + 1)];
    const std::uint8_t* in = &raw[y * (stride + 1) + 1];
    std::uint8_t* out = &image.pixels[y * stride];
    const std::uint8_t* up = y > 0 ? &image.pixels[(y - 1) * stride] : nullptr;
    for (std::size_t x = 0; x < stride; ++x) {
      // The neighbours are the same channel one pixel to the left, above, and above left, read
      // from finished output. Those outside the image count as 0.
      int a = x >= 4 ? out[x - 4] : 0;
      int b = up ? up[x] : 0;
      int c = (up && x >= 4) ? up[x - 4] : 0;
      int predictor = 0;
      switch (filter) {
        case 0:
          predictor = 0;
          break;
        case 1:
          predictor = a;
          break;
        case 2:
          predictor = b;
          break;
        case 3:
          predictor = (a + b) / 2;
          break;
        case 4:
          predictor = paeth(a, b, c);
          break;
        default:
          return std::unexpected(text_of("unknown row filter ", int{filter}));
      }
      // The sum wraps modulo 256, as the filters require: 200 plus a predictor of 100 gives 44.
      out[x] = static_cast<std::uint8_t>(in[x] + predictor);
    }
  }
  return image;
}

}  // namespace lom::context_gen
