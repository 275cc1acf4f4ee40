/*
 * Trims Unicode white space from both ends of UTF-8 text by comparing byte sequences, without
 * decoding. Both helpers report the width of the character found, so the trim moves by whole
 * characters.
 */
#include "pkcs11/token_text.hpp"

#include <cstdint>

namespace lom::pkcs11 {

namespace {

// Needs i < s.size(). `width` is set only when the answer is true.
bool starts_with_white_space(std::string_view s, std::size_t i, std::size_t& width) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) {
    width = 1;
    return true;
  }
  // substr stops at the end of the text, so a cut-off sequence compares unequal instead of reading
  // past it.
  auto has = [&](std::string_view seq) { return s.substr(i, seq.size()) == seq; };
  static constexpr std::string_view kWide[] = {"\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80",
                                               "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84",
                                               "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
                                               "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9",
                                               "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
  for (std::string_view seq : kWide) {
    if (has(seq)) {
      width = seq.size();
      return true;
    }
  }
  return false;
}

bool ends_with_white_space(std::string_view s, std::size_t end, std::size_t& width) {
  // White space is at most three bytes long in UTF-8.
  for (std::size_t w = 1; w <= 3 && w <= end; ++w) {
    std::size_t found = 0;
    // The match must end exactly at `end`: for C2 A0, w = 1 sees only A0 and fails, w = 2 matches.
    if (starts_with_white_space(s, end - w, found) && found == w) {
      width = w;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  std::size_t width = 0;
  while (begin < end && starts_with_white_space(text.substr(0, end), begin, width)) begin += width;
  while (end > begin && ends_with_white_space(text.substr(0, end), end, width) && end - width >= begin)
    end -= width;
  // Text of white space alone leaves begin equal to end and gives an empty string.
  return std::string(text.substr(begin, end - begin));
}

}  // namespace lom::pkcs11
