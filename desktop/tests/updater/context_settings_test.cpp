// The updater as the program sets it up, from the application context.
#include <gtest/gtest.h>

#include "app_context.hpp"
#include "minisign_verification.hpp"
#include "signing_fixtures.hpp"
#include "temp_folder.hpp"
#include "updater_service.hpp"

namespace lom::updater {
namespace {

TEST(UpdaterContextSettings, TheProgramsUpdaterReadsTheConfiguredKeyAndEndpoint) {
  const AssetTable no_assets{0, {}, {}};
  auto context = build_context(no_assets);
  auto service = make_updater_service(context);
  ASSERT_TRUE(service);
  EXPECT_EQ(service->name(), "updater");

  ASSERT_EQ(context.config.updater.endpoints.size(), 1u);
  EXPECT_TRUE(context.config.updater.endpoints[0].starts_with("https://"));
  EXPECT_TRUE(context.config.updater.endpoints[0].ends_with("/desktop/latest.json"));

  // A package signed by some other key is refused for its key id: the configured key reads as a minisign key.
  test::TempFolder folder;
  auto stranger = test::MinisignKey::make(folder.path(), "stranger");
  std::vector<std::uint8_t> data{'L', 'O', 'M'};
  auto verified = verify_minisign(data, stranger.sign_b64(data), context.config.updater.pubkey);
  ASSERT_FALSE(verified);
  EXPECT_TRUE(verified.error().starts_with("the update was signed with another key")) << verified.error();
}

}  // namespace
}  // namespace lom::updater
