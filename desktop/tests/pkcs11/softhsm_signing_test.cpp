// Signing against SoftHSM2: the token's signature must be exactly what openssl
// makes with the same key, and every refusal must read as the user sees it.
#include <gtest/gtest.h>

#include <map>

#include "pkcs11/pkcs11_commands.hpp"
#include "softhsm_token_store.hpp"

namespace lom {
namespace {

using pkcs11::testing::base64_of;
using pkcs11::testing::Bytes;
using pkcs11::testing::bytes_of;
using pkcs11::testing::openssl_signature;
using pkcs11::testing::SoftHsmTokenStore;

// Each test gets its own token store, which starts without the card. A test that needs the card
// calls make_card first, because until then the key path and certificate are empty and the slot is
// 0.
class SoftHsmSigning : public ::testing::Test {
 protected:
  // A token "Card" with one key pair and its certificate.
  void make_card() {
    // The token must exist before a key or certificate can be put on it, and its slot is looked up
    // by label once it has been set up.
    store_.init_token("Card");
    key_ = store_.make_key("card");
    der_ = store_.make_certificate(key_, "Card Holder");
    // The id is given here as hex text and in the next line as a byte, but "0a" and 0x0a are the
    // same value. This shared id ties the certificate to its key.
    store_.import_key("Card", key_, "Card key", "0a");
    store_.add_certificate("Card", der_, "Card certificate", {0x0a});
    slot_ = store_.slot_of("Card");
  }

  SoftHsmTokenStore store_;
  const std::string module_ = SoftHsmTokenStore::module_path();
  std::filesystem::path key_;
  Bytes der_;
  std::uint64_t slot_ = 0;
};

TEST_F(SoftHsmSigning, SignsLikeOpensslAndAnswersTheCertificateOfDiscovery) {
  make_card();
  const auto result = pkcs11_sign(module_, slot_, SoftHsmTokenStore::kUserPin, "aGVsbG8=");  // "hello"
  ASSERT_TRUE(result) << result.error();
  // Comparing the bytes works because the signature involves no randomness: the same key and data
  // give the same result in the token and in openssl.
  EXPECT_EQ(result->signature_b64, base64_of(openssl_signature(key_, bytes_of("hello"))));
  EXPECT_EQ(result->cert_b64, base64_of(der_));

  // Stays empty if discovery does not list the slot, and the comparison below then fails, since
  // the signing result is known to hold a certificate.
  std::string discovered;
  for (const auto& entry : pkcs11_discover({module_}))
    if (entry.slot_id == slot_) discovered = entry.cert_b64;
  EXPECT_EQ(result->cert_b64, discovered);
  EXPECT_EQ(serialize_sign_result(*result),
            R"({"signature_b64":")" + result->signature_b64 + R"(","cert_b64":")" + result->cert_b64 + R"("})");
}

// Empty text is valid base64 for zero bytes, so it must lead to a real signature over nothing and
// not to an error.
TEST_F(SoftHsmSigning, EmptyDataIsSignedAsZeroBytes) {
  make_card();
  const auto result = pkcs11_sign(module_, slot_, SoftHsmTokenStore::kUserPin, "");
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->signature_b64, base64_of(openssl_signature(key_, {})));
}

TEST_F(SoftHsmSigning, AWrongPinIsRefusedWithTheTokensReason) {
  make_card();
  // An empty PIN is passed on and refused by the token at login, like a wrong one.
  for (const char* pin : {"9999", ""}) {
    const auto result = pkcs11_sign(module_, slot_, pin, "aGVsbG8=");
    ASSERT_FALSE(result) << pin;
    EXPECT_TRUE(
        result.error().starts_with("PIN incorect sau login e\xC5\x9Fuat: Function::Login: PKCS11 error: "))
        << result.error();
    // The correct PIN must not appear in a message shown to the user.
    EXPECT_EQ(result.error().find(SoftHsmTokenStore::kUserPin), std::string::npos);
  }
  const auto wrong = pkcs11_sign(module_, slot_, "9999", "aGVsbG8=");
  EXPECT_EQ(
      wrong.error(),
      "PIN incorect sau login e\xC5\x9Fuat: Function::Login: PKCS11 error: The specified PIN is incorrect, "
      "i.e., does not match the PIN stored on the token.  More generally-- when authentication to the token "
      "involves something other than a PIN-- the attempt to authenticate the user has failed.");
  // The module was finalised each time: the right PIN still works afterwards.
  EXPECT_TRUE(pkcs11_sign(module_, slot_, SoftHsmTokenStore::kUserPin, "aGVsbG8="));
}

TEST_F(SoftHsmSigning, ATokenThatIsGoneOrNeverSetUpIsRefused) {
  make_card();
  // No slot has this number, so the request ends before a session is opened.
  auto result = pkcs11_sign(module_, 123456789, SoftHsmTokenStore::kUserPin, "aGVsbG8=");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Tokenul selectat nu mai e disponibil.");

  // SoftHSM keeps one uninitialised slot beside the card. The loop picks the slot that is not the
  // card's. The module does list it, so the search for the slot succeeds and the failure comes one
  // step later, when the session is opened.
  std::uint64_t free_slot = 0;
  for (std::uint64_t slot : store_.slot_ids())
    if (slot != slot_) free_slot = slot;
  result = pkcs11_sign(module_, free_slot, SoftHsmTokenStore::kUserPin, "aGVsbG8=");
  ASSERT_FALSE(result);
  EXPECT_TRUE(
      result.error().starts_with("Deschidere sesiune e\xC5\x9Fuat\xC4\x83: Function::OpenSession: PKCS11 "
                                 "error: "))
      << result.error();
}

// The key is still on the token but may not sign. It must be passed over in the search, giving a
// plain message in place of an error from the signing call.
TEST_F(SoftHsmSigning, AKeyThatMayNotSignIsNotUsed) {
  make_card();
  store_.forbid_signing("Card");
  const auto result = pkcs11_sign(module_, slot_, SoftHsmTokenStore::kUserPin, "aGVsbG8=");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Nicio cheie privat\xC4\x83 semnatar\xC4\x83 pe token.");
}

// With no certificate there is no id to match against, so the key is used as found. The missing
// certificate is reported as an empty text beside a valid signature.
TEST_F(SoftHsmSigning, ATokenWithoutCertificateStillSigns) {
  store_.init_token("Bare");
  const auto key = store_.make_key("bare");
  store_.import_key("Bare", key, "Bare key", "01");
  const auto result = pkcs11_sign(module_, store_.slot_of("Bare"), SoftHsmTokenStore::kUserPin, "aGVsbG8=");
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->signature_b64, base64_of(openssl_signature(key, bytes_of("hello"))));
  EXPECT_EQ(result->cert_b64, "");
}

TEST_F(SoftHsmSigning, MalformedDataIsRefusedBeforeTheToken) {
  make_card();
  // The second text has "$", character code 36, at offset 3. The right PIN and slot are given, so
  // the data is the one thing that can be refused.
  for (const auto& [data, fault] : std::vector<std::pair<std::string, std::string>>{
           {"aGVsbG8", "Invalid padding"}, {"aGV$bG8=", "Invalid symbol 36, offset 3."}}) {
    const auto result = pkcs11_sign(module_, slot_, SoftHsmTokenStore::kUserPin, data);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Date de semnat invalide: " + fault);
  }
}

TEST_F(SoftHsmSigning, WithSeveralKeyPairsTheSignatureBelongsToTheAnsweredCertificate) {
  // SoftHSM lists a token's keys in no fixed order, so two tokens with three key
  // pairs each hold the certificate of a different key: signing with whichever
  // key is found first would miss the certificate sent along on at least one
  // of them almost every run, and the matching key must sign on both.
  const std::vector<std::filesystem::path> keys{store_.make_key("one"), store_.make_key("two"),
                                                store_.make_key("three")};
  // The number is an index into the keys: 1 means the key made as "two", and 2 the one made as
  // "three".
  const std::vector<std::pair<std::string, std::size_t>> tokens{{"Second holder", 1}, {"Third holder", 2}};
  std::map<std::string, Bytes> certificates;
  for (const auto& [token, holder] : tokens) {
    store_.init_token(token);
    for (std::size_t k = 0; k < keys.size(); ++k) {
      // Ids start at one while the index starts at zero: key 1 gets the id "02". The certificate
      // made from that key is stored below with holder + 1, which is also 2, so the pair shares an
      // id.
      store_.import_key(token, keys[k], "key " + std::to_string(k), "0" + std::to_string(k + 1));
    }
    certificates[token] = store_.make_certificate(keys[holder], token);
    store_.add_certificate(token, certificates[token], token, {static_cast<std::uint8_t>(holder + 1)});
  }
  // Signing starts after both tokens are complete, so the slots are looked up when no further
  // token will be set up.
  for (const auto& [token, holder] : tokens) {
    const auto result = pkcs11_sign(module_, store_.slot_of(token), SoftHsmTokenStore::kUserPin, "aGVsbG8=");
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result->cert_b64, base64_of(certificates[token])) << token;
    // Checks against openssl with the holder's key. A signature by one of the other two keys on
    // the token would be well formed but differ here.
    EXPECT_EQ(result->signature_b64, base64_of(openssl_signature(keys[holder], bytes_of("hello")))) << token;
  }
}

}  // namespace
}  // namespace lom
