// How grants are resolved from manifests and capabilities, over small fixtures.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app_context.hpp"

namespace lom {
namespace {

// Resolves small made-up manifests and capabilities into a runtime authority, then checks which
// commands are granted, how many grants each one holds and which inputs are refused. The tests
// start from the same three manifests and the same capability, changing only the permissions or
// the one detail under test. Permission names are expanded through sets, possibly across
// manifests, into command keys such as "plugin:files|read". The deny test also passes the result
// to check_command, as a call from a page would.
Permission allow(const std::string& command) { return {"allow-" + command, {command}, {}, {}}; }
Permission deny(const std::string& command) { return {"deny-" + command, {}, {command}, {}}; }

// The sets are nested on purpose. files:default holds allow-read and the set inner, which adds
// allow-write, while core:default points to the default set of another manifest, core:files. The
// files manifest comes first, and the tests that change the fixture rely on it being at index 0.
std::vector<PermissionManifest> fixture_manifests() {
  PermissionManifest files{"files",
                           {"read", "write"},
                           {allow("read"), allow("write"), deny("write")},
                           {{"default", {"allow-read", "inner"}}, {"inner", {"allow-write"}}}};
  PermissionManifest core{"core", {}, {}, {{"default", {"core:files:default"}}}};
  PermissionManifest nested{"core:files", {"stat"}, {allow("stat")}, {{"default", {"allow-stat"}}}};
  return {files, core, nested};
}

Capability capability(std::vector<std::string> permissions) {
  return Capability{"Fixture", {"main"}, true, {"http://localhost:1430"}, std::move(permissions), {"ping"}};
}

TEST(AuthorityResolution, SetsExpandRecursivelyAndServiceNamesDropCore) {
  RuntimeAuthority authority = resolve_authority(fixture_manifests(), {capability({"files:default", "core:default"})});
  std::vector<std::string> keys;
  for (const auto& [key, grants] : authority.allowed_commands) keys.push_back(key);
  // The keys come out sorted. The command stat from core:files appears as "plugin:files|stat",
  // next to those of the files manifest, because the core prefix is dropped; ping is native and
  // has no plugin prefix.
  EXPECT_EQ(keys, (std::vector<std::string>{"ping", "plugin:files|read", "plugin:files|stat", "plugin:files|write"}));
  EXPECT_EQ(authority.manifests.front().name, "core") << "manifests are kept in name order";
}

TEST(AuthorityResolution, ANamedTwiceCommandKeepsBothRuns) {
  RuntimeAuthority authority =
      resolve_authority(fixture_manifests(), {capability({"files:default", "files:allow-read"})});
  // Each time a command is reached it gains two grants. Here read is reached through files:default
  // and again by its own name, 2 x 2 = 4, while write is reached once and has 2. Repeats are kept,
  // not merged.
  EXPECT_EQ(authority.allowed_commands.at("plugin:files|read").size(), 4u);
  EXPECT_EQ(authority.allowed_commands.at("plugin:files|write").size(), 2u);
}

// files:default already allows write through its inner set, so the refusal shows that a denial
// wins over a grant. read, from the same set, is untouched.
TEST(AuthorityResolution, ADenyPermissionRefusesEvenAGrantedCommand) {
  RuntimeAuthority authority =
      resolve_authority(fixture_manifests(), {capability({"files:default", "files:deny-write"})});
  CallOrigin page = CallOrigin::page("http://localhost:1430/");
  // An empty result means that the command is allowed; a refusal carries its message.
  EXPECT_FALSE(check_command(authority, "plugin:files|read", "main", page));
  EXPECT_EQ(check_command(authority, "plugin:files|write", "main", page),
            "Command plugin:files|write not allowed by ACL");
}

TEST(AuthorityResolution, ScopeOnlyPermissionsFeedTheServicesGlobalScope) {
  auto manifests = fixture_manifests();
  // This permission names no commands, only one allowed scope entry. It therefore adds to the
  // scope of the whole files service and creates no command key, which leaves ping as the only
  // one.
  Permission urls{"allow-urls", {}, {}, {{nlohmann::ordered_json{{"url", "https://*"}}}, {}}};
  manifests[0].permissions.push_back(urls);
  RuntimeAuthority authority = resolve_authority(manifests, {capability({"files:allow-urls"})});
  ASSERT_TRUE(authority.global_scopes.contains("files"));
  EXPECT_EQ(authority.global_scopes.at("files").allow.size(), 1u);
  EXPECT_EQ(authority.allowed_commands.size(), 1u) << "only the native command";
}

TEST(AuthorityResolution, RefusesUnknownPermissionsCyclesAndBadPatterns) {
  // Three ways for a name to lead nowhere: a permission that a known manifest lacks, a manifest
  // that does not exist, and a name with no manifest in front.
  EXPECT_THROW(resolve_authority(fixture_manifests(), {capability({"files:allow-delete"})}), std::runtime_error);
  EXPECT_THROW(resolve_authority(fixture_manifests(), {capability({"nothing:default"})}), std::runtime_error);
  EXPECT_THROW(resolve_authority(fixture_manifests(), {capability({"default"})}), std::runtime_error);

  auto cyclic = fixture_manifests();
  // loop leads to again and again leads back to loop, so expansion has to notice the circle and
  // throw instead of recursing without end.
  cyclic[0].sets.push_back({"loop", {"again"}});
  cyclic[0].sets.push_back({"again", {"loop"}});
  EXPECT_THROW(resolve_authority(cyclic, {capability({"files:loop"})}), std::runtime_error);

  Capability bad = capability({});
  bad.remote_urls = {"localhost:1430"};
  EXPECT_THROW(resolve_authority(fixture_manifests(), {bad}), std::runtime_error);
}

}  // namespace
}  // namespace lom
