/*
 * Converts bytes to padded Base64 and back, leaving both conversions to libsodium. Its decoder
 * reports only that a text was refused, so `decode_base64` then has `describe_base64_fault` scan
 * the same text again to word the reason. That scan decodes nothing: it checks the whole groups
 * first, then the last group's symbols, padding and spare bits.
 */
#include "pkcs11/base64_text.hpp"

#include <sodium.h>

#include <array>

namespace lom::pkcs11 {

namespace {

// Cannot clash with a real entry, as symbol values run from 0 to 63.
constexpr std::uint8_t kNotInAlphabet = 0xFF;
constexpr char kPad = '=';

constexpr std::array<std::uint8_t, 256> make_alphabet_table() {
  std::array<std::uint8_t, 256> table{};
  table.fill(kNotInAlphabet);
  constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
  }
  return table;
}

constexpr auto kAlphabet = make_alphabet_table();

bool in_alphabet(unsigned char c) { return kAlphabet[c] != kNotInAlphabet; }

std::string invalid_symbol(std::size_t offset, unsigned char byte) {
  return "Invalid symbol " + std::to_string(byte) + ", offset " + std::to_string(offset) + ".";
}

}  // namespace

std::string encode_base64(std::span<const std::uint8_t> bytes) {
  // The length counts the terminating NUL, so it is at least 1 even for no bytes.
  const std::size_t size = sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  std::string text(size, '\0');
  sodium_bin2base64(text.data(), size, bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  text.resize(size - 1);  // the terminating NUL
  return text;
}

std::string describe_base64_fault(std::string_view text) {
  const std::size_t length = text.size();
  const std::size_t remainder = length % 4;
  auto byte_at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };

  // A lone trailing character that is no symbol at all (a newline, say) is named first.
  if (remainder == 1 && byte_at(length - 1) != kPad && !in_alphabet(byte_at(length - 1))) {
    return invalid_symbol(length - 1, byte_at(length - 1));
  }

  // Every whole group of four but the last holds symbols only; padding there is misplaced.
  std::size_t body = length - remainder;
  // When the length divides by four, the last full group is the final one: 8 characters give a
  // body of 4, and so do 6.
  if (remainder == 0 && body >= 4) body -= 4;
  for (std::size_t i = 0; i < body; ++i) {
    if (!in_alphabet(byte_at(i))) return invalid_symbol(i, byte_at(i));
  }

  // The final group: up to four characters, padding only at its end.
  std::size_t symbols = 0;
  std::size_t pads = 0;
  std::size_t first_pad = 0;
  std::array<std::uint8_t, 4> values{};
  unsigned char last_symbol = 0;
  for (std::size_t k = 0; body + k < length; ++k) {
    const unsigned char c = byte_at(body + k);
    if (c == kPad) {
      // A byte needs two symbols, so "A===" is faulted at offset 1.
      if (k < 2) return invalid_symbol(body + k, c);
      if (pads == 0) first_pad = k;
      ++pads;
      continue;
    }
    // A symbol after padding puts the blame on the first pad: "QQ=A" gives offset 2.
    if (pads > 0) return invalid_symbol(body + first_pad, static_cast<unsigned char>(kPad));
    if (!in_alphabet(c)) return invalid_symbol(body + k, c);
    last_symbol = c;
    values[symbols++] = kAlphabet[c];
  }

  // "QUJDR" leaves one symbol after a body of 4 and reports length 5.
  if (length > 0 && symbols < 2) return "Invalid input length: " + std::to_string(body + symbols);
  if ((symbols + pads) % 4 != 0) return "Invalid padding";

  // Bits of the last symbol beyond the encoded bytes must be zero.
  const std::size_t whole_bytes = symbols * 6 / 8;
  const std::uint32_t packed = (std::uint32_t{values[0]} << 26) | (std::uint32_t{values[1]} << 20) |
                               (std::uint32_t{values[2]} << 14) | (std::uint32_t{values[3]} << 8);
  // Two symbols make one byte, so the mask is 0x00FFFFFF. "QR==" packs to 0x41100000, which leaves
  // 0x00100000 and is refused; "QQ==" leaves nothing.
  const std::uint32_t unused = whole_bytes >= 4 ? 0 : (~std::uint32_t{0} >> (whole_bytes * 8));
  if (symbols > 0 && (packed & unused) != 0) {
    return "Invalid last symbol " + std::to_string(last_symbol) + ", offset " +
           std::to_string(body + symbols - 1) + ".";
  }
  return {};
}

std::expected<std::vector<std::uint8_t>, std::string> decode_base64(std::string_view text) {
  // Room for every whole group plus a partial one.
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
  std::size_t written = 0;
  // With no ignore list and no end pointer, any stray or trailing character makes the call fail.
  const int status = sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr,
                                       &written, nullptr, sodium_base64_VARIANT_ORIGINAL);
  if (status != 0) {
    std::string fault = describe_base64_fault(text);
    return std::unexpected(fault.empty() ? std::string("Invalid padding") : std::move(fault));
  }
  bytes.resize(written);
  return bytes;
}

}  // namespace lom::pkcs11
