/*
 * Checks the two helpers that prepare token text for display, utf8_lossy and trim_white_space, by
 * comparing strings, with no token involved.
 */
#include "pkcs11/token_text.hpp"

#include <gtest/gtest.h>

namespace lom::pkcs11 {
namespace {

TEST(TokenLabels, InvalidUtf8BecomesReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";
  EXPECT_EQ(utf8_lossy("plain"), "plain");
  EXPECT_EQ(utf8_lossy("Sign\xC4\x83tur\xC4\x83"), "Sign\xC4\x83tur\xC4\x83");
  EXPECT_EQ(utf8_lossy("ab\xFF"
                       "cd"),
            "ab" + r + "cd");
  EXPECT_EQ(utf8_lossy("\xE2\x82"), r);  // a sequence cut short: one replacement
  EXPECT_EQ(utf8_lossy("\xE2\x82x"), r + "x");
  // C0 cannot begin a sequence, so both bytes are replaced singly, unlike E2 82 above, a valid
  // beginning that counts as one.
  EXPECT_EQ(utf8_lossy("\xC0\x80"), r + r);          // overlong
  EXPECT_EQ(utf8_lossy("\xED\xA0\x80"), r + r + r);  // a surrogate
  EXPECT_EQ(utf8_lossy("\xF0\x9F\x94\x91"), "\xF0\x9F\x94\x91");
  EXPECT_EQ(utf8_lossy("\xF4\x90\x80\x80"), r + r + r + r);  // beyond U+10FFFF
}

TEST(TokenLabels, BlankPaddingIsRemovedAtBothEnds) {
  EXPECT_EQ(trim_white_space("My token                        "), "My token");
  EXPECT_EQ(trim_white_space("   leading and trailing   "), "leading and trailing");
  EXPECT_EQ(trim_white_space("\t\n tab \r"), "tab");
  // White space here goes beyond ASCII: C2 A0 is U+00A0 and E3 80 80 is U+3000.
  EXPECT_EQ(trim_white_space("\xC2\xA0nbsp\xE3\x80\x80"), "nbsp");
  EXPECT_EQ(trim_white_space("                                "), "");
  EXPECT_EQ(trim_white_space("inner  space"), "inner  space");
}

}  // namespace
}  // namespace lom::pkcs11
