// What the program says about itself: identity, version, updater settings,
// package information, icon and bridge scripts.
#include <gtest/gtest.h>
#include <sodium.h>

#include <thread>

#include "context_fixture.hpp"

namespace lom {
namespace {

using testing::built_context;
using testing::empty_asset_table;
using testing::read_text_file;

// The version is written out again in the package and thread tests below, so a new release has to
// change all of them together.
TEST(AppContext, AnswersTheProgramsVersionNameAndIdentifier) {
  const AppConfig& config = built_context().config;
  EXPECT_EQ(config.product_name, "LOM");
  EXPECT_EQ(config.version, "1.3.3");
  EXPECT_EQ(config.identifier, "ro.lom.erp");
}

// The icon list is compared in order. A missing content security policy is an empty optional,
// which is not the same as a policy with empty text.
TEST(AppContext, KeepsTheBuildLocationsIconsAndPageSettings) {
  const AppConfig& config = built_context().config;
  EXPECT_EQ(config.dev_url, "http://localhost:3000/");
  EXPECT_EQ(config.frontend_dist, "../out");
  EXPECT_EQ(config.icons, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                                    "icons/icon.icns", "icons/icon.ico"}));
  EXPECT_TRUE(config.global_api_object);
  EXPECT_FALSE(config.content_security_policy.has_value());
}

// Address and key are compared with values supplied by the build, so the test follows the
// configuration and not a copy of it.
TEST(AppContext, UpdaterAsksTheConfiguredManifestAndTrustsTheConfiguredKey) {
  const UpdaterConfig& updater = built_context().config.updater;
  ASSERT_EQ(updater.endpoints.size(), 1u);
  EXPECT_EQ(updater.endpoints[0], LOM_TEST_UPDATE_ENDPOINT);
  EXPECT_TRUE(updater.endpoints[0].ends_with("/desktop/latest.json"));
  EXPECT_EQ(updater.endpoints[0].find('{'), std::string::npos) << "no substitution variables";

  // The key is the whole public-key file, Base64-encoded.
  std::string file = read_text_file(LOM_TEST_PUBKEY_FILE);
  // Base64 turns four characters into at most three bytes, so a buffer as long as the encoded text
  // is always large enough. It is cut to the real length after decoding.
  std::string decoded(updater.pubkey.size(), '\0');
  std::size_t length = 0;
  // With no characters to ignore and no end pointer, decoding succeeds only if the whole text is
  // valid; a stray line break in the key would fail here.
  ASSERT_EQ(sodium_base642bin(reinterpret_cast<unsigned char*>(decoded.data()), decoded.size(), updater.pubkey.data(),
                              updater.pubkey.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL),
            0);
  decoded.resize(length);
  EXPECT_EQ(decoded, file);
}

TEST(AppContext, DescribesThePackage) {
  const PackageInfo& package = built_context().package_info;
  EXPECT_EQ(package.name, "LOM");
  // The two empty texts are the pre-release and build parts, which a plain release does not have.
  EXPECT_EQ(package.version, (SemanticVersion{1, 3, 3, "", ""}));
  EXPECT_EQ(package.version.text(), "1.3.3");
  EXPECT_EQ(package.authors, "you");
  EXPECT_EQ(package.description, "LOM \u2014 ERP desktop");
  EXPECT_EQ(package.internal_name, "app");
}

// 32 x 32 pixels of four bytes each make the 4096 bytes expected, with alpha as the last byte of
// each pixel.
TEST(AppContext, WindowIconIsThe32PixelIconInRgba) {
  const WindowIcon& icon = built_context().default_icon;
  EXPECT_EQ(icon.width, 32u);
  EXPECT_EQ(icon.height, 32u);
  ASSERT_EQ(icon.rgba.size(), 4096u);
  // Transparent corner (the icon is a rounded square), opaque centre.
  EXPECT_EQ(icon.rgba[3], 0);
  // Row 16, column 16 is pixel 16 * 32 + 16 = 528, and its alpha is byte 528 * 4 + 3 = 2115.
  EXPECT_EQ(icon.rgba[(16 * 32 + 16) * 4 + 3], 255);
}

TEST(AppContext, CarriesTheSixBridgeScriptsInOrder) {
  const auto& scripts = built_context().bridge_scripts;
  const char* names[] = {"global_api", "log", "notification", "opener", "process", "updater"};
  // Has to stop the test on a mismatch, because the loop uses the same index for both lists.
  ASSERT_EQ(scripts.size(), std::size(names));
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    // Each script is compared with its source file byte for byte, so a script edited without a
    // rebuild shows up here.
    std::string file = read_text_file(std::string(LOM_DESKTOP_DIR) + "/src/shell/bridge/" + names[i] + ".js");
    EXPECT_EQ(scripts[i], file) << names[i];
  }
}

TEST(AppContext, HoldsTheAssetSourceItWasGiven) {
  AssetTable fixture{42, {}, {}};
  AppContext context = build_context(fixture);
  // Compares addresses: the context refers to the caller's table and does not copy it, so the
  // table has to outlive the context.
  EXPECT_EQ(context.assets, &fixture);
}

// The context is built on a second thread and assigned to a variable of this one, so it must not
// depend on anything that ends with that thread.
TEST(AppContext, ContextThreadGivesTheSameContextOnItsOwnStack) {
  AppContext from_thread;
  std::thread thread([&] { from_thread = context_thread_body(empty_asset_table()); });
  // Joining comes before the checks, since until then the other thread may still be writing to
  // from_thread.
  thread.join();
  EXPECT_EQ(from_thread.config.version, "1.3.3");
  EXPECT_EQ(from_thread.assets, &empty_asset_table());
  EXPECT_EQ(from_thread.authority.allowed_commands.size(), built_context().authority.allowed_commands.size());
  EXPECT_EQ(from_thread.bridge_scripts, built_context().bridge_scripts);
}

TEST(SemanticVersion, ReadsStrictVersionsOnly) {
  EXPECT_EQ(SemanticVersion::parse("1.3.3"), (SemanticVersion{1, 3, 3, "", ""}));
  EXPECT_EQ(SemanticVersion::parse("1.4.0-beta.1+build.7"), (SemanticVersion{1, 4, 0, "beta.1", "build.7"}));
  // Each text breaks one rule: nothing at all, too few or too many numbers, a leading zero, an
  // empty or non-numeric part, a bare "-" or "+" with nothing after it, a "v" in front, a space in
  // front.
  for (const char* bad : {"", "1.3", "1.3.3.0", "01.3.3", "1..3", "1.3.x", "1.3.3-", "1.3.3+", "v1.3.3", " 1.3.3"}) {
    EXPECT_FALSE(SemanticVersion::parse(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace lom
