#include <gtest/gtest.h>

#include "update_manifest.hpp"

namespace lom::updater {
namespace {

const char* kManifest = R"({
  "version": "1.3.4",
  "notes": "Remedieri",
  "pub_date": "2026-12-01T10:00:00Z",
  "platforms": {
    "windows-x86_64": {"url": "https://example.test/LOM_1.3.4_x64-setup.exe", "signature": "c2ln"},
    "windows-x86_64-msi": {"url": "https://example.test/LOM_1.3.4_x64.msi", "signature": "bXNp"},
    "linux-x86_64": {"url": "https://example.test/lom.zip"}
  }
})";

TEST(UpdateManifest, ReadsVersionNotesDateAndPlatforms) {
  auto manifest = parse_update_manifest(kManifest);
  ASSERT_TRUE(manifest) << manifest.error();
  EXPECT_EQ(manifest->version_text, "1.3.4");
  EXPECT_EQ(manifest->notes, "Remedieri");
  EXPECT_EQ(manifest->pub_date, "2026-12-01T10:00:00Z");
  EXPECT_EQ(manifest->platforms.size(), 2u);
  EXPECT_EQ(manifest->raw["notes"], "Remedieri");
}

TEST(UpdateManifest, PicksThePlainPlatformBeforeTheInstallerKind) {
  auto manifest = parse_update_manifest(kManifest);
  ASSERT_TRUE(manifest);
  auto msi = select_platform(*manifest, {"windows-x86_64", "msi"});
  ASSERT_TRUE(msi);
  EXPECT_EQ(msi->url, "https://example.test/LOM_1.3.4_x64-setup.exe");
  auto plain = select_platform(*manifest, {"windows-x86_64", std::nullopt});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->signature, "c2ln");

  // Without the plain key, the key with the installer kind appended is the fallback.
  auto kinds_only = parse_update_manifest(R"({"version":"1.3.4","platforms":{
    "windows-x86_64-msi": {"url": "https://example.test/LOM_1.3.4_x64.msi", "signature": "bXNp"},
    "windows-x86_64-nsis": {"url": "https://example.test/LOM_1.3.4_x64-setup.exe", "signature": "bnNpcw=="}}})");
  ASSERT_TRUE(kinds_only);
  auto fallback_msi = select_platform(*kinds_only, {"windows-x86_64", "msi"});
  ASSERT_TRUE(fallback_msi);
  EXPECT_EQ(fallback_msi->url, "https://example.test/LOM_1.3.4_x64.msi");
  auto fallback_nsis = select_platform(*kinds_only, {"windows-x86_64", "nsis"});
  ASSERT_TRUE(fallback_nsis);
  EXPECT_EQ(fallback_nsis->url, "https://example.test/LOM_1.3.4_x64-setup.exe");
  EXPECT_FALSE(select_platform(*kinds_only, {"windows-x86_64", std::nullopt}));
}

TEST(UpdateManifest, AMissingPlatformNamesTheKeysLookedFor) {
  auto manifest = parse_update_manifest(R"({"version":"1.3.4","platforms":{"darwin-aarch64":{"url":"u","signature":"s"}}})");
  ASSERT_TRUE(manifest);
  EXPECT_EQ(select_platform(*manifest, {"windows-x86_64", std::nullopt}).error(),
            "the platform `windows-x86_64` was not found in the response `platforms` object");
  EXPECT_EQ(select_platform(*manifest, {"windows-x86_64", "nsis"}).error(),
            "None of the fallback platforms `[\"windows-x86_64\", \"windows-x86_64-nsis\"]` were found in the "
            "response `platforms` object");
}

TEST(UpdateManifest, AnEntryWithoutSignatureFailsOnlyWhenItIsPicked) {
  auto manifest = parse_update_manifest(kManifest);
  ASSERT_TRUE(manifest);
  auto linux_entry = select_platform(*manifest, {"linux-x86_64", std::nullopt});
  ASSERT_FALSE(linux_entry);
  EXPECT_NE(linux_entry.error().find("`linux-x86_64` needs a `url` and a `signature`"), std::string::npos);
}

TEST(UpdateManifest, BadManifestsGiveAClearError) {
  for (const char* body : {"", "not json", "[]", R"({"platforms":{}})", R"({"version":3,"platforms":{}})",
                           R"({"version":"1.3","platforms":{}})", R"({"version":"1.3.4"})",
                           R"({"version":"1.3.4","notes":5,"platforms":{}})"}) {
    auto manifest = parse_update_manifest(body);
    ASSERT_FALSE(manifest) << body;
    EXPECT_TRUE(manifest.error().starts_with("Could not fetch a valid release JSON from the remote")) << manifest.error();
  }
}

TEST(UpdateManifest, AManifestOverOneMebibyteIsRefusedUnread) {
  const std::string head = R"({"version":"1.3.4","platforms":{},"notes":")";
  const std::string tail = R"("})";
  auto of_size = [&](std::size_t size) { return head + std::string(size - head.size() - tail.size(), 'n') + tail; };
  ASSERT_TRUE(parse_update_manifest(of_size(kMaxManifestBytes)));
  auto refused = parse_update_manifest(of_size(kMaxManifestBytes + 1));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "Could not fetch a valid release JSON from the remote: the response is larger than 1 MiB");
  // Refused before it is read: not even JSON is looked for.
  EXPECT_EQ(parse_update_manifest(std::string(kMaxManifestBytes + 1, '[')).error(), refused.error());
}

TEST(UpdateManifest, TextsAreCutAtACharactersStart) {
  struct Case {
    std::string text;
    std::size_t most;
    std::string cut;
  };
  const Case cases[] = {
      {"Remedieri", 9, "Remedieri"},
      {"Remedieri", 8, "Remed…"},
      {"îmbunătăţiri", 8, "îmbu…"},
      {"îmbunătăţiri", 10, "îmbun…"},  // not through the middle of "ă"
      {"ţ", 1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cut_text(c.text, c.most), c.cut) << c.text << " to " << c.most;
    EXPECT_LE(cut_text(c.text, c.most).size(), c.most);
  }
}

}  // namespace
}  // namespace lom::updater
