#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/path_resolution.hpp"
#include "test_site.hpp"

using lom::TEST_SITE_ASSETS;

namespace {

struct Resolution {
  std::vector<std::string> lookups;
  std::optional<lom::ResolvedAsset> asset;
};

Resolution resolve(std::string_view url) {
  Resolution r;
  r.asset = lom::resolve_asset(TEST_SITE_ASSETS, url, [&](std::string_view key) { r.lookups.emplace_back(key); });
  return r;
}

std::string body(std::string_view page) { return "<!DOCTYPE html><html><body>" + std::string(page) + "</body></html>"; }

struct Case {
  const char* url;
  std::vector<std::string> lookups;
  std::optional<std::string> served;
};

void expect_resolution(const Case& c) {
  const auto r = resolve(c.url);
  EXPECT_EQ(r.lookups, c.lookups) << c.url;
  ASSERT_EQ(r.asset.has_value(), c.served.has_value()) << c.url;
  if (c.served) {
    EXPECT_EQ(text_of(*r.asset), *c.served) << c.url;
  }
}

}  // namespace

TEST(RequestPaths, TryTheLookupsInTheDocumentedOrder) {
  const Case cases[] = {
      {"/start", {"/start"}, body("start")},
      {"/contracte/42/", {"/contracte/42/", "/contracte/42/index.html", "/contracte/_/index.html"}, body("contract")},
      {"/contracte/42/index.txt?_rsc=1", {"/contracte/42/index.txt", "/contracte/_/index.txt"}, "contract payload"},
      {"/contracte/42/edit/",
       {"/contracte/42/edit/", "/contracte/42/edit/index.html", "/contracte/42/_/index.html",
        "/contracte/_/edit/index.html"},
       body("contract edit")},
      {"/sign-cert-portal/abc/xyz/",
       {"/sign-cert-portal/abc/xyz/", "/sign-cert-portal/abc/xyz/index.html", "/sign-cert-portal/abc/_/index.html",
        "/sign-cert-portal/_/xyz/index.html", "/_/abc/xyz/index.html", "/sign-cert-portal/abc/_/index.html",
        "/sign-cert-portal/_/_/index.html"},
       body("portal signing")},
      {"/transport/curse/17/index.txt", {"/transport/curse/17/index.txt", "/transport/curse/_/index.txt"}, "trip payload"},
      {"/nu-exista/", {"/nu-exista/", "/nu-exista/index.html", "/_/index.html", "/_/index.html"}, std::nullopt},
      {"/", {}, body("root page")},
      {"/contracte/42", {"/contracte/42", "/contracte/42/index.html", "/contracte/_/index.html"}, body("contract")},
      {"/_next/static/chunks/x.js",
       {"/_next/static/chunks/x.js", "/_next/static/_/x.js", "/_next/_/chunks/x.js", "/_/static/chunks/x.js",
        "/_next/static/_/x.js", "/_next/_/_/x.js", "/_/_/_/x.js"},
       std::nullopt},
  };
  for (const auto& c : cases) expect_resolution(c);
}

// What the web client's router asks for: the page's payload, and the route tree and segment
// files of its prefetches, on static and dynamic routes alike; on a page opened without its
// trailing slash it asks for the payload as the address followed by ".txt".
TEST(RequestPaths, AnswerEveryRequestOfTheClientsRouter) {
  const Case cases[] = {
      {"/start/index.txt?_rsc=1x2y3", {"/start/index.txt"}, "start payload"},
      {"/start/__next._tree.txt?_rsc=1x2y3", {"/start/__next._tree.txt"}, "start tree"},
      {"/contracte/42/index.txt?_rsc=1x2y3", {"/contracte/42/index.txt", "/contracte/_/index.txt"}, "contract payload"},
      {"/contracte/42/__next._tree.txt", {"/contracte/42/__next._tree.txt", "/contracte/_/__next._tree.txt"},
       "contract tree"},
      {"/contracte/42/__next.!KGFwcCk.contracte.$d$id.__PAGE__.txt",
       {"/contracte/42/__next.!KGFwcCk.contracte.$d$id.__PAGE__.txt",
        "/contracte/_/__next.!KGFwcCk.contracte.$d$id.__PAGE__.txt"},
       "contract page segment"},
      // The router's check of a page before its prefetch (a HEAD of the folder address).
      {"/contracte/42/", {"/contracte/42/", "/contracte/42/index.html", "/contracte/_/index.html"}, body("contract")},
      // The payload of a page opened without its trailing slash.
      {"/start.txt?_rsc=1x2y3", {"/start.txt", "/start/index.txt"}, "start payload"},
      {"/contracte/42.txt?_rsc=1x2y3",
       {"/contracte/42.txt", "/_/42.txt", "/_/42.txt", "/contracte/42/index.txt", "/contracte/_/index.txt"},
       "contract payload"},
      // The edit page is exported without a payload in this small site.
      {"/contracte/42/edit.txt",
       {"/contracte/42/edit.txt", "/contracte/_/edit.txt", "/_/42/edit.txt", "/contracte/_/edit.txt", "/_/_/edit.txt",
        "/contracte/42/edit/index.txt", "/contracte/42/_/index.txt", "/contracte/_/edit/index.txt",
        "/_/42/edit/index.txt", "/contracte/42/_/index.txt", "/contracte/_/_/index.txt", "/_/_/_/index.txt"},
       std::nullopt},
      {"/nu-exista.txt", {"/nu-exista.txt", "/nu-exista/index.txt", "/_/index.txt", "/_/index.txt"}, std::nullopt},
      // A missing file that is not a page's payload form gains no candidates.
      {"/start/lipsa.js", {"/start/lipsa.js", "/_/lipsa.js", "/_/lipsa.js"}, std::nullopt},
  };
  for (const auto& c : cases) {
    expect_resolution(c);
    if (const auto asset = lom::resolve_asset(TEST_SITE_ASSETS, c.url); asset) {
      EXPECT_EQ(asset->mime_type, std::string_view(c.url).ends_with("/") ? "text/html" : "text/plain") << c.url;
    }
  }
}

TEST(RequestPaths, DecodingAndOddPaths) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"/st%2561rt", body("start")},        // decoded twice on the way
      {"/a%2Fb", std::nullopt},             // an encoded slash separates segments
      {"//", body("root page")},
      {"/bulgaria/ro/", std::nullopt},      // a language the export lacks
      {"/bulgaria/en/", body("vignette")},
      {"/ajutor/x-y/", std::nullopt},       // a help article the export lacks
      {"/start/%zz", std::nullopt},
      {"/start/same-length.txt", std::string(50, 'x')},
      {"/start?x=1#frag", body("start")},
      {"/contracte/%34%32/", body("contract")},
  };
  for (const auto& [url, served] : cases) {
    const auto r = resolve(url);
    ASSERT_EQ(r.asset.has_value(), served.has_value()) << url;
    if (served) {
      EXPECT_EQ(text_of(*r.asset), *served) << url;
    }
  }
}

TEST(RequestPaths, EncodedSlashSplitsSegmentsBeforeThePlaceholderWalk) {
  const auto r = resolve("/a%2Fb");
  const std::vector<std::string> expected = {"/a/b", "/a/b/index.html", "/a/_/index.html", "/_/b/index.html",
                                             "/a/_/index.html", "/_/_/index.html"};
  EXPECT_EQ(r.lookups, expected);
}

TEST(RequestPaths, APathDeeperThanEveryKeyBuildsNoCandidates) {
  std::string deep = "/contracte";
  for (int i = 0; i < 4000; ++i) deep += "/x";
  const auto r = resolve(deep + "/");
  EXPECT_EQ(r.lookups, (std::vector<std::string>{deep + "/", deep + "/index.html"}));
  EXPECT_FALSE(r.asset);
  // One segment deeper than the deepest key of the table: only the direct lookups.
  const auto file = resolve("/transport/curse/17/x/index.txt");
  EXPECT_EQ(file.lookups, std::vector<std::string>{"/transport/curse/17/x/index.txt"});
  EXPECT_FALSE(file.asset);
  // Empty segments count as the candidates have them: a path of this depth still resolves.
  const auto doubled = resolve("/contracte//42/");
  ASSERT_TRUE(doubled.asset);
  EXPECT_EQ(std::string(doubled.asset->bytes.begin(), doubled.asset->bytes.end()), body("contract"));
}
