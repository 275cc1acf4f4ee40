// The resolved grants of the main window: which keys exist, in which order,
// with which contexts; the empty denied map; the opener's URL scope.
#include <gtest/gtest.h>

#include <algorithm>

#include "context_fixture.hpp"

namespace lom {
namespace {

using testing::built_context;

std::vector<std::string> keys_of(const std::string& service, std::vector<std::string> commands) {
  std::vector<std::string> keys;
  for (const std::string& command : commands) keys.push_back("plugin:" + service + "|" + command);
  return keys;
}

// Every granted command, by service, as the main window's table lists them.
std::vector<std::string> expected_keys() {
  std::vector<std::vector<std::string>> groups = {
      keys_of("app", {"bundle_type", "identifier", "name", "register_listener", "remove_listener",
                      "supports_multiple_windows", "toolkit_version", "version"}),
      keys_of("event", {"emit", "emit_to", "listen", "unlisten"}),
      keys_of("image", {"from_bytes", "from_path", "new", "rgba", "size"}),
      keys_of("menu", {"append",
                       "create_default",
                       "get",
                       "insert",
                       "is_checked",
                       "is_enabled",
                       "items",
                       "new",
                       "popup",
                       "prepend",
                       "remove",
                       "remove_at",
                       "set_accelerator",
                       "set_as_app_menu",
                       "set_as_help_menu_for_nsapp",
                       "set_as_window_menu",
                       "set_as_windows_menu_for_nsapp",
                       "set_checked",
                       "set_enabled",
                       "set_icon",
                       "set_text",
                       "text"}),
      keys_of("notification",
              {"batch", "cancel", "check_permissions", "create_channel", "delete_channel", "get_active", "get_pending",
               "is_permission_granted", "list_channels", "notify", "permission_state", "register_action_types",
               "register_listener", "remove_active", "request_permission", "show"}),
      keys_of("opener", {"open_url", "reveal_item_in_dir"}),
      keys_of("path",
              {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}),
      keys_of("process", {"exit", "restart"}),
      keys_of("resources", {"close"}),
      keys_of("tray", {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
                       "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path",
                       "set_title", "set_tooltip", "set_visible"}),
      keys_of("updater", {"check", "download", "download_and_install", "install"}),
      keys_of("webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}),
      keys_of("window", {"activity_name",      "available_monitors", "current_monitor", "cursor_position",
                         "get_all_windows",    "inner_position",     "inner_size",      "internal_toggle_maximize",
                         "is_always_on_top",   "is_closable",        "is_decorated",    "is_enabled",
                         "is_focused",         "is_fullscreen",      "is_maximizable",  "is_maximized",
                         "is_minimizable",     "is_minimized",       "is_resizable",    "is_visible",
                         "monitor_from_point", "outer_position",     "outer_size",      "primary_monitor",
                         "scale_factor",       "scene_identifier",   "theme",           "title"}),
  };
  std::vector<std::string> keys = {"pkcs11_discover", "pkcs11_sign"};  // sort before "plugin:"
  for (const auto& group : groups) keys.insert(keys.end(), group.begin(), group.end());
  for (const char* native : {"set_alarm_active", "set_keep_awake", "set_order_alarm"}) keys.push_back(native);
  return keys;
}

TEST(CommandGrants, MainWindowMayCallExactlyTheTabledCommandsInKeyOrder) {
  const CommandGrants& allowed = built_context().authority.allowed_commands;
  std::vector<std::string> keys;
  for (const auto& [key, grants] : allowed) keys.push_back(key);
  std::vector<std::string> expected = expected_keys();
  EXPECT_EQ(expected.size(), 121u) << "116 service commands and the five native ones";
  EXPECT_TRUE(std::ranges::is_sorted(expected));
  EXPECT_EQ(keys, expected);
}

// The development server's origin only in a build made for it.
std::vector<std::string> remote_patterns() {
  if (LOM_TEST_DEV_SERVER) return {"http://localhost:1430", "http://localhost:3000", "http://127.0.0.1:1430"};
  return {"http://localhost:1430", "http://127.0.0.1:1430"};
}

TEST(CommandGrants, EveryKeyHasTheLocalAndRemoteContextsForWindowMain) {
  const auto patterns = remote_patterns();
  const std::size_t contexts = patterns.size() + 1;
  for (const auto& [key, grants] : built_context().authority.allowed_commands) {
    bool named_twice = key == "plugin:opener|reveal_item_in_dir" || key == "plugin:process|restart";
    ASSERT_EQ(grants.size(), named_twice ? 2 * contexts : contexts) << key;
    for (std::size_t i = 0; i < grants.size(); ++i) {
      const ResolvedGrant& grant = grants[i];
      std::size_t place = i % contexts;
      if (place == 0) {
        EXPECT_EQ(grant.context.kind, GrantContext::Kind::local) << key;
      } else {
        ASSERT_EQ(grant.context.kind, GrantContext::Kind::remote) << key;
        ASSERT_TRUE(grant.context.url.has_value());
        EXPECT_EQ(grant.context.url->text(), patterns[place - 1]) << key;
      }
      EXPECT_EQ(grant.windows, std::vector<std::string>{"main"}) << key;
      EXPECT_TRUE(grant.webviews.empty()) << key;
      EXPECT_FALSE(grant.scope.has_value()) << key;
    }
  }
}

TEST(CommandGrants, NothingIsDeniedOutright) { EXPECT_TRUE(built_context().authority.denied_commands.empty()); }

TEST(CommandGrants, OpenerScopeAllowsMailTelephoneAndWebLinksOnly) {
  const auto& scopes = built_context().authority.global_scopes;
  ASSERT_EQ(scopes.size(), 1u);
  auto opener = scopes.find("opener");
  ASSERT_NE(opener, scopes.end());
  std::vector<std::string> urls;
  for (const auto& entry : opener->second.allow) {
    EXPECT_EQ(entry.size(), 1u);
    urls.push_back(entry.at("url").get<std::string>());
  }
  EXPECT_EQ(urls, (std::vector<std::string>{"mailto:*", "tel:*", "http://*", "https://*"}));
  EXPECT_TRUE(opener->second.deny.empty());
}

TEST(CommandGrants, ManifestsCoverEveryServiceInNameOrder) {
  std::vector<std::string> names;
  for (const PermissionManifest& manifest : built_context().authority.manifests) names.push_back(manifest.name);
  EXPECT_EQ(names, (std::vector<std::string>{"core", "core:app", "core:event", "core:image", "core:menu", "core:path",
                                             "core:resources", "core:tray", "core:webview", "core:window", "log",
                                             "notification", "opener", "process", "updater"}));
  // Each command has its allow and deny permission.
  for (const PermissionManifest& manifest : built_context().authority.manifests) {
    for (std::string command : manifest.commands) {
      std::string dashed = command;
      std::ranges::replace(dashed, '_', '-');
      for (const std::string& id : {"allow-" + dashed, "deny-" + dashed}) {
        EXPECT_NE(std::ranges::find(manifest.permissions, id, &Permission::identifier), manifest.permissions.end())
            << manifest.name << " " << id;
      }
    }
  }
}

TEST(CommandGrants, CapabilityIsTheMainWindowsOnly) {
  const auto& capabilities = built_context().authority.capabilities;
  ASSERT_EQ(capabilities.size(), 1u);
  const Capability& main = capabilities[0];
  EXPECT_EQ(main.identifier, "MainWindowCapability");
  EXPECT_EQ(main.windows, std::vector<std::string>{"main"});
  EXPECT_TRUE(main.local);
  EXPECT_EQ(main.remote_urls, remote_patterns());
  EXPECT_EQ(main.native_commands, (std::vector<std::string>{"pkcs11_discover", "pkcs11_sign", "set_keep_awake",
                                                            "set_order_alarm", "set_alarm_active"}));
}

}  // namespace
}  // namespace lom
