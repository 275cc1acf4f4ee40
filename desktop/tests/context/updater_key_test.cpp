// The updater's public key: the committed release key has the standard form,
// and a key pair of the test's own goes through the same encoding intact.
#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "context_fixture.hpp"
#include "minisign_public_key.hpp"

namespace lom {
namespace {

namespace fs = std::filesystem;
using testing::built_context;
using testing::read_text_file;

std::string base64_decoded(const std::string& text) {
  std::string out(text.size(), '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                        &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    return {};
  }
  out.resize(length);
  return out;
}

TEST(UpdaterKey, IsTheBase64OfAMinisignPublicKeyFile) {
  const std::string& pubkey = built_context().config.updater.pubkey;
  EXPECT_EQ(pubkey.size(), 152u);
  EXPECT_EQ(pubkey.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);

  std::string file = base64_decoded(pubkey);
  ASSERT_FALSE(file.empty());
  std::size_t newline = file.find('\n');
  ASSERT_NE(newline, std::string::npos);
  std::string comment = file.substr(0, newline);
  std::string key_line = file.substr(newline + 1);
  ASSERT_TRUE(key_line.ends_with("\n"));
  key_line.pop_back();

  std::string key = base64_decoded(key_line);
  ASSERT_EQ(key.size(), 42u);
  EXPECT_EQ(key.substr(0, 2), "Ed");
  // The comment names the key id as minisign prints it (little-endian, upper-case hex).
  std::uint64_t key_id = 0;
  for (int i = 7; i >= 0; --i) key_id = (key_id << 8) | static_cast<unsigned char>(key[2 + i]);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llX", static_cast<unsigned long long>(key_id));
  EXPECT_EQ(comment, std::string("untrusted comment: minisign public key ") + hex);
}

TEST(UpdaterKey, ReleaseKeyFileHoldsNoSecretKey) {
  std::string file = read_text_file(LOM_TEST_PUBKEY_FILE);
  EXPECT_EQ(file.find("secret"), std::string::npos);
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 2);
}

class OwnKeyPair : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v minisign >/dev/null 2>&1") != 0) GTEST_SKIP() << "minisign not installed";
    dir_ = fs::temp_directory_path() / ("lom-context-key-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    std::string command = "minisign -G -W -p '" + (dir_ / "test.pub").string() + "' -s '" +
                          (dir_ / "test.key").string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path dir_;
};

TEST_F(OwnKeyPair, EncodedKeyVerifiesSignaturesOfItsSecretKey) {
  std::string file = read_text_file((dir_ / "test.pub").string());
  auto encoded = context_gen::encode_public_key_file(file);
  ASSERT_TRUE(encoded) << encoded.error();
  EXPECT_EQ(encoded->size(), 152u);

  // What the updater does with the setting: decode it back and verify with it.
  std::string decoded = base64_decoded(*encoded);
  ASSERT_EQ(decoded, file);
  std::string key_line = decoded.substr(decoded.find('\n') + 1);
  key_line.pop_back();
  {
    std::FILE* package = std::fopen((dir_ / "package.msi").c_str(), "wb");
    ASSERT_NE(package, nullptr);
    std::fputs("installer bytes", package);
    std::fclose(package);
  }
  std::string sign = "minisign -S -s '" + (dir_ / "test.key").string() + "' -m '" + (dir_ / "package.msi").string() +
                     "' </dev/null >/dev/null 2>&1";
  ASSERT_EQ(std::system(sign.c_str()), 0);
  std::string verify =
      "minisign -V -q -P '" + key_line + "' -m '" + (dir_ / "package.msi").string() + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(verify.c_str()), 0);
}

TEST(UpdaterKeyFile, MalformedKeyFilesAreRefused) {
  const std::string good_comment = "untrusted comment: minisign public key 7A32FF32AEFE58BB\n";
  const std::string good_key = "RWS7WP6uMv8yeqSp5h/8YhGkz33+M8LfdM9LPoFo2q11+ghjr+YFnr9N\n";
  EXPECT_TRUE(context_gen::encode_public_key_file(good_comment + good_key));
  const std::string bad[] = {
      "",
      good_key,                                                                     // no comment line
      "comment: x\n" + good_key,                                                    // not an untrusted comment
      good_comment,                                                                 // no key line
      good_comment + good_key.substr(0, good_key.size() - 1),                       // key line not ended
      good_comment + good_key + "extra\n",                                          // a third line
      good_comment + "RWS7WP6uMv8yeqSp\n",                                          // too short a key
      good_comment + "!!!!\n",                                                      // not Base64
      good_comment + "WGQAAQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyAhIiMkJSYn\n",  // not "Ed"
      "untrusted comment: x\r\n" + good_key,                                        // carriage returns
  };
  for (const std::string& text : bad) {
    EXPECT_FALSE(context_gen::encode_public_key_file(text)) << text;
  }
}

}  // namespace
}  // namespace lom
