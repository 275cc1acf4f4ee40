#include "assets/brotli_decoding.hpp"

#include <brotli/decode.h>

namespace lom {

std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> stream,
                                                           std::size_t length) {
  std::vector<std::uint8_t> out(length);
  std::size_t size = length;
  // A zero-length output buffer must still be a valid pointer for the decoder.
  std::uint8_t empty = 0;
  if (BrotliDecoderDecompress(stream.size(), stream.data(), &size, length ? out.data() : &empty) !=
          BROTLI_DECODER_RESULT_SUCCESS ||
      size != length) {
    return std::nullopt;
  }
  return out;
}

}  // namespace lom
