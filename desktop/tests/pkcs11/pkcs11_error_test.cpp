/*
 * Fixes the exact wording of the errors a user can meet when a token is used. A PKCS#11 return
 * value is turned into its description, the description is prefixed with the name of the failed
 * function, and the result is placed in a Romanian sentence naming the step that failed. The tests
 * check each of these stages by itself, along with the length check made before a module call.
 * They call plain functions with constants, so they need no module, token or set-up, and their
 * order does not matter.
 */
#include "pkcs11/pkcs11_error.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

#include "pkcs11/pkcs11_messages.hpp"

namespace lom::pkcs11 {
namespace {

// The comparison is exact, so the two spaces after the first sentence belong to the text.
constexpr std::string_view kGeneral =
    "Some horrible, unrecoverable error has occurred.  In the worst case, it is possible that the function "
    "only "
    "partially succeeded, and that the computer and/or token is in an inconsistent state.";

// The operation is given without the "C_" of the standard's function names and appears as
// "Function::Login". The description follows after a fixed "PKCS11 error: ", so one function's
// text can be told from another's even when the return value is the same.
TEST(Pkcs11ErrorText, NamesTheFailedOperationAndTheStandardsDescription) {
  EXPECT_EQ(
      function_error("Login", CKR_PIN_INCORRECT),
      "Function::Login: PKCS11 error: The specified PIN is incorrect, i.e., does not match the PIN stored on "
      "the token.  More generally-- when authentication to the token involves something other than a PIN-- "
      "the attempt to authenticate the user has failed.");
  EXPECT_EQ(function_error("GetSlotList", CKR_SLOT_ID_INVALID),
            "Function::GetSlotList: PKCS11 error: The specified slot ID is not valid.");
}

TEST(Pkcs11ErrorText, ValuesTheStandardDoesNotListReadAsGeneralError) {
  // The first two are numbers without a listed meaning, and the last two lie in the range left to
  // vendors. Setting extra bits, as in CKR_VENDOR_DEFINED | 0x42, must not make a value look like
  // the listed error with the low number 0x42.
  for (CK_RV rv : {CK_RV{0x4}, CK_RV{0x999}, CK_RV{CKR_VENDOR_DEFINED}, CK_RV{CKR_VENDOR_DEFINED | 0x42}}) {
    // Because unlisted values share this text with CKR_GENERAL_ERROR, the message alone does not
    // tell them apart. The number is printed here so that a failure shows which value was tried.
    EXPECT_EQ(describe_return_value(rv), kGeneral) << rv;
  }
  EXPECT_EQ(describe_return_value(CKR_GENERAL_ERROR), kGeneral);
}

// CKR_GENERAL_ERROR is left out of the list on purpose, since its description is the one the
// others must differ from. A value newly added to the list needs a description of its own, or one
// of the two checks in the loop fails.
TEST(Pkcs11ErrorText, EveryListedValueHasItsOwnDescription) {
  // Every error value of v2.40, each described apart from the general error.
  const CK_RV listed[] = {CKR_CANCEL,
                          CKR_HOST_MEMORY,
                          CKR_SLOT_ID_INVALID,
                          CKR_FUNCTION_FAILED,
                          CKR_ARGUMENTS_BAD,
                          CKR_NO_EVENT,
                          CKR_NEED_TO_CREATE_THREADS,
                          CKR_CANT_LOCK,
                          CKR_ATTRIBUTE_READ_ONLY,
                          CKR_ATTRIBUTE_SENSITIVE,
                          CKR_ATTRIBUTE_TYPE_INVALID,
                          CKR_ATTRIBUTE_VALUE_INVALID,
                          CKR_ACTION_PROHIBITED,
                          CKR_DATA_INVALID,
                          CKR_DATA_LEN_RANGE,
                          CKR_DEVICE_ERROR,
                          CKR_DEVICE_MEMORY,
                          CKR_DEVICE_REMOVED,
                          CKR_ENCRYPTED_DATA_INVALID,
                          CKR_ENCRYPTED_DATA_LEN_RANGE,
                          CKR_FUNCTION_CANCELED,
                          CKR_FUNCTION_NOT_PARALLEL,
                          CKR_FUNCTION_NOT_SUPPORTED,
                          CKR_KEY_HANDLE_INVALID,
                          CKR_KEY_SIZE_RANGE,
                          CKR_KEY_TYPE_INCONSISTENT,
                          CKR_KEY_NOT_NEEDED,
                          CKR_KEY_CHANGED,
                          CKR_KEY_NEEDED,
                          CKR_KEY_INDIGESTIBLE,
                          CKR_KEY_FUNCTION_NOT_PERMITTED,
                          CKR_KEY_NOT_WRAPPABLE,
                          CKR_KEY_UNEXTRACTABLE,
                          CKR_MECHANISM_INVALID,
                          CKR_MECHANISM_PARAM_INVALID,
                          CKR_OBJECT_HANDLE_INVALID,
                          CKR_OPERATION_ACTIVE,
                          CKR_OPERATION_NOT_INITIALIZED,
                          CKR_PIN_INCORRECT,
                          CKR_PIN_INVALID,
                          CKR_PIN_LEN_RANGE,
                          CKR_PIN_EXPIRED,
                          CKR_PIN_LOCKED,
                          CKR_SESSION_CLOSED,
                          CKR_SESSION_COUNT,
                          CKR_SESSION_HANDLE_INVALID,
                          CKR_SESSION_PARALLEL_NOT_SUPPORTED,
                          CKR_SESSION_READ_ONLY,
                          CKR_SESSION_EXISTS,
                          CKR_SESSION_READ_ONLY_EXISTS,
                          CKR_SESSION_READ_WRITE_SO_EXISTS,
                          CKR_SIGNATURE_INVALID,
                          CKR_SIGNATURE_LEN_RANGE,
                          CKR_TEMPLATE_INCOMPLETE,
                          CKR_TEMPLATE_INCONSISTENT,
                          CKR_TOKEN_NOT_PRESENT,
                          CKR_TOKEN_NOT_RECOGNIZED,
                          CKR_TOKEN_WRITE_PROTECTED,
                          CKR_UNWRAPPING_KEY_HANDLE_INVALID,
                          CKR_UNWRAPPING_KEY_SIZE_RANGE,
                          CKR_UNWRAPPING_KEY_TYPE_INCONSISTENT,
                          CKR_USER_ALREADY_LOGGED_IN,
                          CKR_USER_NOT_LOGGED_IN,
                          CKR_USER_PIN_NOT_INITIALIZED,
                          CKR_USER_TYPE_INVALID,
                          CKR_USER_ANOTHER_ALREADY_LOGGED_IN,
                          CKR_USER_TOO_MANY_TYPES,
                          CKR_WRAPPED_KEY_INVALID,
                          CKR_WRAPPED_KEY_LEN_RANGE,
                          CKR_WRAPPING_KEY_HANDLE_INVALID,
                          CKR_WRAPPING_KEY_SIZE_RANGE,
                          CKR_WRAPPING_KEY_TYPE_INCONSISTENT,
                          CKR_RANDOM_SEED_NOT_SUPPORTED,
                          CKR_RANDOM_NO_RNG,
                          CKR_DOMAIN_PARAMS_INVALID,
                          CKR_CURVE_NOT_SUPPORTED,
                          CKR_BUFFER_TOO_SMALL,
                          CKR_SAVED_STATE_INVALID,
                          CKR_INFORMATION_SENSITIVE,
                          CKR_STATE_UNSAVEABLE,
                          CKR_CRYPTOKI_NOT_INITIALIZED,
                          CKR_CRYPTOKI_ALREADY_INITIALIZED,
                          CKR_MUTEX_BAD,
                          CKR_MUTEX_NOT_LOCKED,
                          CKR_NEW_PIN_MODE,
                          CKR_NEXT_OTP,
                          CKR_EXCEEDED_MAX_ITERATIONS,
                          CKR_FIPS_SELF_TEST_FAILED,
                          CKR_LIBRARY_LOAD_FAILED,
                          CKR_PIN_TOO_WEAK,
                          CKR_PUBLIC_KEY_INVALID,
                          CKR_FUNCTION_REJECTED};
  // The set compares the characters and not the addresses, so two separate but equal texts count
  // as the same. It stores views only, which relies on the descriptions outliving the loop.
  std::set<std::string_view> seen;
  for (CK_RV rv : listed) {
    const std::string_view text = describe_return_value(rv);
    // A value that has no entry of its own falls back to the general text and is caught here.
    EXPECT_NE(text, kGeneral) << rv;
    // The second part of the insert result is false when the text is already in the set. This
    // catches two values sharing one description, and also a value listed twice.
    EXPECT_TRUE(seen.insert(text).second) << "described twice: " << rv;
  }
}

// The limit is 32 bits even on platforms where the module's own length type is wider. A length is
// therefore refused or accepted alike everywhere, and never cut down silently.
TEST(Pkcs11ErrorText, LengthsBeyondThirtyTwoBitsFailBeforeTheCall) {
  EXPECT_EQ(to_module_length(0).value(), 0u);
  // The largest length that passes is 4294967295. The next one, 4294967296 or 2^32, is refused;
  // cut to 32 bits it would have become 0.
  EXPECT_EQ(to_module_length(std::numeric_limits<std::uint32_t>::max()).value(), 0xFFFFFFFFu);
  // The shift needs a size_t of more than 32 bits.
  const auto too_long = to_module_length(std::size_t{1} << 32);
  ASSERT_FALSE(too_long);
  // The failure arrives as a returned text and not as an exception, so it can be put into a
  // message like any other reason.
  EXPECT_EQ(too_long.error(),
            "Conversion between integers failed (out of range integral type conversion attempted)");
}

// The letters are written as UTF-8 bytes so that the expected text does not depend on how an
// editor saves the file: C5 9F is "ş" and C4 83 is "ă". A hex escape runs on for as long as hex
// digits follow. "\x9Fuat" works because "u" is none, but a letter from a to f or a digit there
// would need a split literal.
TEST(TokenMessages, AreWrittenWithSCedillaAsTheProgramShowsThem) {
  // "ş" is U+015F (C5 9F), never the comma-below "ș" (C8 99).
  EXPECT_EQ(format_login_error("x"),
            "PIN incorect sau login e\xC5\x9F"
            "uat: x");
  EXPECT_EQ(format_key_search_error("x"), "C\xC4\x83utare cheie privat\xC4\x83 e\xC5\x9Fuat\xC4\x83: x");
  // This message and the one for an unavailable token take no reason, because no module call has
  // failed: the search simply found nothing that fits.
  EXPECT_EQ(no_signing_key_error(), "Nicio cheie privat\xC4\x83 semnatar\xC4\x83 pe token.");
  EXPECT_EQ(format_sign_error("x"), "Semnare e\xC5\x9Fuat\xC4\x83: x");
  // The module's path comes first and the reason second. Both are strings, so swapping them would
  // still compile.
  EXPECT_EQ(format_init_error("/m.so", "x"), "Init PKCS#11 e\xC5\x9Fuat (/m.so): x");
  EXPECT_EQ(format_module_unreachable_error("/m.so", "x"), "Modul PKCS#11 inaccesibil (/m.so): x");
  EXPECT_EQ(format_slot_list_error("x"), "Listare sloturi e\xC5\x9Fuat\xC4\x83: x");
  EXPECT_EQ(format_session_error("x"), "Deschidere sesiune e\xC5\x9Fuat\xC4\x83: x");
  EXPECT_EQ(format_invalid_data_error("x"), "Date de semnat invalide: x");
  EXPECT_EQ(token_unavailable_error(), "Tokenul selectat nu mai e disponibil.");
}

}  // namespace
}  // namespace lom::pkcs11
