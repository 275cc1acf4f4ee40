/*
 * Checks how a request path becomes a stored file with a type, using the fixed table
 * TEST_SITE_ASSETS. The table's find matches exact keys, asset_lookup also accepts encoded and
 * page forms of a path and falls back to the root page, and lookup_asset turns that fallback into
 * no answer. Decoding and type detection are also tested alone on plain strings, so a failure
 * there points to the step and not to the lookup.
 */
#include <gtest/gtest.h>

#include "assets/asset_lookup.hpp"
#include "assets/mime_type.hpp"
#include "assets/percent_decoding.hpp"
#include "test_site.hpp"

using lom::TEST_SITE_ASSETS;

TEST(AssetTable, FindsEveryStoredKeyAndNothingElse) {
  for (const auto& entry : TEST_SITE_ASSETS.entries) {
    // Comparing addresses proves that find returns the table's own entry, not an equal one
    // elsewhere.
    EXPECT_EQ(TEST_SITE_ASSETS.find(entry.key), &entry) << entry.key;
  }
  // A page path without its file name and a key cut one letter short must both miss, since find
  // does no completion.
  EXPECT_EQ(TEST_SITE_ASSETS.find("/start"), nullptr);
  EXPECT_EQ(TEST_SITE_ASSETS.find("/index.htm"), nullptr);
  EXPECT_EQ(TEST_SITE_ASSETS.find(""), nullptr);
}

struct LookupCase {
  const char* path;
  const char* body_starts;  // nullptr: no answer
  const char* mime;
};

TEST(AssetLookup, FindsFilesPagesAndFallsBackToTheRootPage) {
  // %61 is "a", so "/st%61rt" reaches the start page; backslashes count as slashes, and a trailing
  // one does not matter.
  const LookupCase cases[] = {
      {"/start", "<!DOCTYPE html><html><body>start", "text/html"},
      {"/ajutor/", "<!DOCTYPE html><html><body>help", "text/html"},
      {"/nu-exista", "<!DOCTYPE html><html><body>root page", "text/html"},
      {"/conta/_/index.txt", "accountant payload", "text/plain"},
      {"/sounds/moneysound.mp3", "ID3", "audio/mpeg"},
      {"/favicon.ico", "", "image/vnd.microsoft.icon"},
      {"/fonts/Poppins-Regular.ttf", "", "application/font-sfnt"},
      {"/sitemap.xml", "<?xml", "text/xml"},
      {"/images/logo.svg", "<?xml", "image/svg+xml"},
      {"/bulgaria/opengraph-image", "", "image/png"},
      {"/.well-known/domain-verification", "verification-token", "text/html"},
      {"/_next/static/chunks/125-f71f7220943c862d.js", "console.log", "text/javascript"},
      {"/st%61rt", "<!DOCTYPE html><html><body>start", "text/html"},
      {"\\start\\", "<!DOCTYPE html><html><body>start", "text/html"},
      {"", "<!DOCTYPE html><html><body>root page", "text/html"},
  };
  for (const auto& c : cases) {
    auto asset = lom::asset_lookup(TEST_SITE_ASSETS, c.path);
    ASSERT_TRUE(asset) << c.path;
    EXPECT_TRUE(text_of(*asset).starts_with(c.body_starts)) << c.path;
    EXPECT_EQ(asset->mime_type, c.mime) << c.path;
    EXPECT_FALSE(asset->csp_header);
  }
}

TEST(AssetLookup, TypesByTheRequestedPathNotTheFileFound) {
  // "/start/index" finds "/start/index.html" through ".html"; with no extension
  // of its own and HTML content, the content decides.
  auto asset = lom::asset_lookup(TEST_SITE_ASSETS, "/start/index");
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->mime_type, "text/html");
  // A payload requested without its extension falls to "text/html".
  auto payload = lom::asset_lookup(TEST_SITE_ASSETS, "/robots");
  ASSERT_TRUE(payload);
  // The ".txt" ending is not tried for a bare name, so the answer is the root page.
  EXPECT_EQ(text_of(*payload), "<!DOCTYPE html><html><body>root page</body></html>");
}

TEST(LookupAsset, DropsTheRootPageFallbackButServesTheRootPageItself) {
  const auto* index = TEST_SITE_ASSETS.find("/index.html");
  ASSERT_NE(index, nullptr);
  EXPECT_FALSE(lom::lookup_asset(TEST_SITE_ASSETS, "/nu-exista", true, index->length));
  // "/index" is no stored key, so getting the root page through it counts as a fallback too; only
  // the full key serves it.
  EXPECT_FALSE(lom::lookup_asset(TEST_SITE_ASSETS, "/index", true, index->length));
  auto root = lom::lookup_asset(TEST_SITE_ASSETS, "/index.html", true, index->length);
  ASSERT_TRUE(root);
  EXPECT_EQ(text_of(*root), "<!DOCTYPE html><html><body>root page</body></html>");
}

TEST(LookupAsset, ServesAnotherFileOfExactlyTheRootPagesLength) {
  const auto* index = TEST_SITE_ASSETS.find("/index.html");
  const auto* same = TEST_SITE_ASSETS.find("/start/same-length.txt");
  ASSERT_NE(same, nullptr);
  // Without equal lengths (50 bytes each) the test would pass even if lookup_asset judged the
  // fallback by length alone.
  ASSERT_EQ(same->length, index->length);
  auto asset = lom::lookup_asset(TEST_SITE_ASSETS, "/start/same-length.txt", true, index->length);
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->mime_type, "text/plain");
}

TEST(PercentDecoding, DecodesValidEscapesOnlyAndReplacesMalformedUtf8) {
  // Incomplete or non-hex escapes stay as written, and "+" is no space. %FF and the cut-off
  // sequence %E2%82 each become one U+FFFD (EF BF BD). Decoding is a single pass: "%2561" gives
  // "%61", not "a".
  const std::pair<const char*, const char*> cases[] = {
      {"/a%2Fb", "/a/b"},
      {"/%zz", "/%zz"},
      {"/x%4", "/x%4"},
      {"/x%", "/x%"},
      {"/a+b", "/a+b"},
      {"/%C8%99", "/\xC8\x99"},
      {"/%FF", "/\xEF\xBF\xBD"},
      {"/%E2%82", "/\xEF\xBF\xBD"},
      {"/%2561", "/%61"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(lom::percent_decode(in), out) << in;
}

TEST(MimeType, MagicFirstThenExtensionThenHtml) {
  auto bytes = [](std::string_view s) {
    return std::vector<std::uint8_t>(s.begin(), s.end());
  };
  // The RIFF row passes its length, 16, because a plain literal would end at the first zero byte.
  // Extensions are case-sensitive: ".JS" is unknown and falls to HTML. An XML start yields to
  // ".svg", while an HTML start overrides ".js".
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"\x89PNG\r\n\x1a\nrest", "/a.txt", "image/png"},
      {"GIF89a...", "/a", "image/gif"},
      {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "/a", "image/webp"},
      {"\xFF\xD8\xFF\xE0", "/a", "image/jpeg"},
      {"wOF2abcd", "/f.woff2", "application/font-woff"},
      {"  <html><body>", "/page.js", "text/html"},
      {"<b>bold</b>", "/x", "text/html"},
      {"\xEF\xBB\xBF <?xml version", "/x", "text/xml"},
      {"<?xml version", "/x.svg", "image/svg+xml"},
      {"body { }", "/a.css", "text/css"},
      {"{}", "/a.json", "application/json"},
      {"plain", "/a.JS", "text/html"},
      {"plain", "/a.mjs", "text/javascript"},
      {"plain", "/noext", "text/html"},
  };
  for (const auto& [content, path, mime] : cases) {
    EXPECT_EQ(lom::mime_type_for(bytes(content), path), mime) << path << " " << content;
  }
}

TEST(InlineScriptHashes, HashEveryInlineScriptOfThePagesButNotLinkedOnes) {
  // Stops the test here if the list is empty, before element 0 is read.
  ASSERT_EQ(lom::TEST_SITE_INLINE_SCRIPT_HASHES.size(), 1u);
  const auto& entry = lom::TEST_SITE_INLINE_SCRIPT_HASHES[0];
  EXPECT_EQ(entry.kind, "script");
  // sha256 of "self.helped=1", standard Base64.
  EXPECT_EQ(entry.hash, "'sha256-" "VSHns/ZfT+mHyMN22J3kg6mH4keDiN3PhCwwge9D8K8=" "'");
  // 8 characters for the opening quote and "sha256-", 44 for the Base64 of 32 bytes, 1 for the
  // closing quote.
  EXPECT_EQ(entry.hash.size(), 53u);
}
