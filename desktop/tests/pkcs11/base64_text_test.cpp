/*
 * Checks the base64 decoder and encoder, and the wording of the faults found in malformed text. A
 * table of cases fixes the decoded bytes or the exact error, and random short texts are then given
 * both to libsodium and to the fault reader, which must agree on what is acceptable. The last test
 * sends bytes through the encoder and back.
 */
#include "pkcs11/base64_text.hpp"

#include <gtest/gtest.h>
#include <sodium.h>

#include <random>

namespace lom::pkcs11 {
namespace {

std::string as_text(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

struct DecodeCase {
  std::string input;
  std::string expected;  // the decoded text, or the fault
  bool valid;
};

class DataToSign : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DataToSign, DecodesOnlyCanonicalStandardBase64) {
  const auto& c = GetParam();
  const auto decoded = decode_base64(c.input);
  if (c.valid) {
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(as_text(*decoded), c.expected);
  } else {
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error(), c.expected);
  }
}

// Symbol numbers are decimal character codes and offsets count from zero: "*" is 42 and stands at
// offset 4. A "last symbol" fault means leftover bits that are not zero. In "QR==" the two letters
// carry 12 bits for one byte, so the low four bits of "R" (17, binary 010001) should be zero but
// end in 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataToSign,
    ::testing::Values(DecodeCase{"", "", true}, DecodeCase{"aGVsbG8=", "hello", true},
                      DecodeCase{"QUJD", "ABC", true}, DecodeCase{"QUI=", "AB", true},
                      DecodeCase{"QQ==", "A", true},
                      DecodeCase{"aGVsbG8", "Invalid padding", false},  // padding left off
                      DecodeCase{"QQ=", "Invalid padding", false},
                      DecodeCase{"aGVsb", "Invalid input length: 5", false},
                      DecodeCase{"a", "Invalid input length: 1", false},
                      DecodeCase{"aGVs*G8=", "Invalid symbol 42, offset 4.", false},
                      DecodeCase{"aGVsbG8=\n", "Invalid symbol 10, offset 8.", false},
                      DecodeCase{"-_8=", "Invalid symbol 45, offset 0.", false},  // URL-safe alphabet
                      DecodeCase{"aGVsbG9=", "Invalid last symbol 57, offset 6.", false},
                      DecodeCase{"QR==", "Invalid last symbol 82, offset 1.", false},
                      DecodeCase{"QQ=A", "Invalid symbol 61, offset 2.", false},
                      DecodeCase{"Q===", "Invalid symbol 61, offset 1.", false},
                      DecodeCase{"=", "Invalid symbol 61, offset 0.", false},
                      DecodeCase{"QQ==QQ==", "Invalid symbol 61, offset 2.", false},
                      DecodeCase{"QQ===", "Invalid symbol 61, offset 2.", false}));

TEST(DataToSign, TheFaultReaderAgreesWithLibsodiumOnEveryShortText) {
  // Whatever libsodium refuses gets a description, and nothing it accepts does.
  ASSERT_GE(sodium_init(), 0);
  // The few symbols mix letters, digits, padding, a URL-safe character and a newline, so that
  // short texts often come near the edge between valid and malformed.
  const std::string symbols = "QUJDaz09+/=-\n";
  // The fixed seed gives the same texts on each run, so a mismatch can be repeated.
  std::mt19937 random(20261218);
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 10, 'A');
    for (char& c : text) c = symbols[random() % symbols.size()];
    // A text has at most 9 characters and decodes to 6 bytes or fewer, so libsodium never refuses
    // one for lack of room.
    std::vector<std::uint8_t> out(16);
    std::size_t written = 0;
    // With no characters to ignore, a newline is refused. With no end pointer, libsodium also
    // refuses a text it could not read to its end.
    const bool accepted = sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr,
                                            &written, nullptr, sodium_base64_VARIANT_ORIGINAL) == 0;
    EXPECT_EQ(accepted, describe_base64_fault(text).empty()) << '"' << text << '"';
  }
}

TEST(DataToSign, EncodesWithPadding) {
  // The first three bytes split into the six-bit values 62, 62, 63 and 63, which gives "++//" and
  // covers both symbols that differ in the URL-safe alphabet. The single zero byte left over
  // becomes "AA==".
  const std::vector<std::uint8_t> bytes{0xFB, 0xEF, 0xFF, 0x00};
  EXPECT_EQ(encode_base64(bytes), "++//AA==");
  EXPECT_EQ(encode_base64({}), "");
  EXPECT_EQ(decode_base64(encode_base64(bytes)).value(), bytes);
}

}  // namespace
}  // namespace lom::pkcs11
