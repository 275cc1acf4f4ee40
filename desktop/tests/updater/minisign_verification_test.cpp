#include <gtest/gtest.h>

#include "minisign_verification.hpp"
#include "signing_fixtures.hpp"
#include "temp_folder.hpp"

namespace lom::updater {
namespace {

using test::MinisignKey;

class MinisignVerification : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new test::TempFolder;
    release_key_ = new MinisignKey(MinisignKey::make(folder_->path(), "release"));
    other_key_ = new MinisignKey(MinisignKey::make(folder_->path(), "other"));
  }
  static void TearDownTestSuite() {
    delete release_key_;
    delete other_key_;
    delete folder_;
  }
  static std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

  static inline test::TempFolder* folder_ = nullptr;
  static inline MinisignKey* release_key_ = nullptr;
  static inline MinisignKey* other_key_ = nullptr;
};

TEST_F(MinisignVerification, APackageSignedWithTheReleaseKeyVerifiesInBothForms) {
  auto data = bytes("LOM 1.3.4 package");
  for (bool legacy : {false, true}) {
    auto result = verify_minisign(data, release_key_->sign_b64(data, legacy), release_key_->pubkey_b64());
    EXPECT_TRUE(result) << (legacy ? "Ed: " : "ED: ") << result.error();
  }
  auto empty = bytes("");
  EXPECT_TRUE(verify_minisign(empty, release_key_->sign_b64(empty), release_key_->pubkey_b64()));
}

TEST_F(MinisignVerification, ATamperedPackageIsRefused) {
  auto data = bytes("LOM 1.3.4 package");
  for (bool legacy : {false, true}) {
    auto signature = release_key_->sign_b64(data, legacy);
    auto tampered = data;
    tampered.back() ^= 1;
    auto result = verify_minisign(tampered, signature, release_key_->pubkey_b64());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "the update package does not match its signature");
  }
}

TEST_F(MinisignVerification, ASignatureByAnotherKeyIsRefused) {
  auto data = bytes("LOM 1.3.4 package");
  auto result = verify_minisign(data, other_key_->sign_b64(data), release_key_->pubkey_b64());
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().starts_with("the update was signed with another key")) << result.error();
}

TEST_F(MinisignVerification, AnAlteredTrustedCommentIsRefused) {
  auto data = bytes("LOM 1.3.4 package");
  auto file = test::unbase64(release_key_->sign_b64(data, false, "timestamp:1 file:package"));
  std::string text(file.begin(), file.end());
  text.replace(text.find("timestamp:1"), 11, "timestamp:2");
  auto result = verify_minisign(data, test::base64({text.begin(), text.end()}), release_key_->pubkey_b64());
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "the trusted comment of the update's signature does not match its signature");
}

TEST_F(MinisignVerification, MalformedKeysAndSignaturesGiveAClearError) {
  auto data = bytes("x");
  auto good_sig = release_key_->sign_b64(data);
  auto good_key = release_key_->pubkey_b64();
  struct Case {
    std::string signature, pubkey, error;
  };
  const Case cases[] = {
      {good_sig, "not base64!", "the configured updater public key is not valid Base64"},
      {good_sig, test::base64(bytes("just one line\n")), "the configured updater public key is not a minisign public key"},
      {"%%%", good_key, "the update's signature is not valid Base64"},
      {test::base64(bytes("untrusted comment: x\nAAAA\n")), good_key, "the update's signature is not a minisign signature"},
      {"", good_key, "the update's signature is not a minisign signature"},
  };
  for (const auto& c : cases) {
    auto result = verify_minisign(data, c.signature, c.pubkey);
    ASSERT_FALSE(result) << c.error;
    EXPECT_EQ(result.error(), c.error);
  }
}

}  // namespace
}  // namespace lom::updater
