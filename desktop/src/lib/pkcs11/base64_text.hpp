#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding) through libsodium.
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lom::pkcs11 {

std::string encode_base64(std::span<const std::uint8_t> bytes);

// Strict decoding: canonical padding required, no stray bits in the last symbol.
// On failure, what is wrong with the text: "Invalid symbol {byte}, offset {n}.",
// "Invalid input length: {n}", "Invalid last symbol {byte}, offset {n}." or "Invalid padding".
std::expected<std::vector<std::uint8_t>, std::string> decode_base64(std::string_view text);

// The description of the first fault of a text that is not canonical Base64,
// in the order a left-to-right reader meets them; empty when there is none.
std::string describe_base64_fault(std::string_view text);

}  // namespace lom::pkcs11
