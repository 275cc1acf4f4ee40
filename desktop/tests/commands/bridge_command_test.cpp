// The five native commands as a page of the main window reaches them: through
// the shell's bridge router, its grant check and then the command handler.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "alarm_state.hpp"
#include "app_context.hpp"
#include "commands/dispatch_command.hpp"
#include "shell/bridge_router.hpp"

namespace lom {
namespace {

struct StartedWorker {
  SharedFlag stop_flag, playing_flag;
};

struct Bridge {
  AssetTable no_assets{0, {}, {}};
  AppContext context = build_context(no_assets);
  std::vector<std::unique_ptr<shell::Service>> services;
  std::vector<StartedWorker> workers;
  shell::ManagedStates managed;
  std::shared_ptr<LocalServerBinding> binding = std::make_shared<LocalServerBinding>();
  shell::LocalOriginGuard guard;
  std::optional<shell::BridgeRouter> router;

  Bridge() {
    managed.put(std::make_shared<AlarmState>([this](SharedFlag stop, SharedFlag playing) {
      workers.push_back({std::move(stop), std::move(playing)});
    }));
    binding->bound = true;
    guard.serve(LOCAL_SERVER_PORT, binding);
    router.emplace(context, services, managed, dispatch_command, guard);
  }

  CommandResult call(const char* message, std::string_view window = "main",
                     std::string_view page = "http://localhost:1430/admin/comenzi-viniete") {
    auto parsed = shell::parse_bridge_message(message);
    EXPECT_TRUE(parsed) << message;
    std::optional<CommandResult> answer;
    router->route(
        std::move(*parsed), shell::CallSite{window, page, true},
        [&](CommandResult result) { answer = std::move(result); }, nullptr, nullptr);
    EXPECT_TRUE(answer) << "no answer to " << message;
    return answer.value_or(command_error("no answer"));
  }
};

TEST(NativeCommandsThroughTheBridge, TheMainWindowRingsTheAlarm) {
  Bridge bridge;
  auto answer = bridge.call(R"({"key":"k","cmd":"set_order_alarm","args":{"playing":true}})");
  ASSERT_TRUE(answer.has_value()) << answer.error();
  EXPECT_TRUE(answer->is_null());
  ASSERT_EQ(bridge.workers.size(), 1u);
  EXPECT_TRUE(bridge.workers[0].playing_flag->load());
}

TEST(NativeCommandsThroughTheBridge, TheMainWindowListsTokensAndReleasesKeepAwake) {
  Bridge bridge;
  auto tokens = bridge.call(R"({"key":"k","cmd":"pkcs11_discover","args":{"modulePaths":[]}})");
  ASSERT_TRUE(tokens.has_value()) << tokens.error();
  EXPECT_EQ(tokens->dump(), "[]");
  auto awake = bridge.call(R"({"key":"k","cmd":"set_keep_awake","args":{"enable":false}})");
  ASSERT_TRUE(awake.has_value()) << awake.error();
  EXPECT_EQ(awake->dump(), "false");
}

TEST(NativeCommandsThroughTheBridge, MissingArgumentsAreNamedByTheHandler) {
  Bridge bridge;
  auto answer = bridge.call(R"({"key":"k","cmd":"set_keep_awake"})");
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error(), "command set_keep_awake missing required key enable");
}

TEST(NativeCommandsThroughTheBridge, AnotherWindowOrOriginIsRefusedBeforeTheHandlerRuns) {
  Bridge bridge;
  const char* message = R"({"key":"k","cmd":"set_keep_awake","args":{"enable":true}})";
  for (auto [window, page] :
       {std::pair{"other", "http://localhost:1430/admin"}, std::pair{"main", "https://pagina-straina.example/admin"}}) {
    SCOPED_TRACE(page);
    auto answer = bridge.call(message, window, page);
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error(), "Command set_keep_awake not allowed by ACL");
  }
  auto alarm = bridge.call(R"({"key":"k","cmd":"set_alarm_active","args":{"active":true}})", "other");
  ASSERT_FALSE(alarm.has_value());
  EXPECT_EQ(alarm.error(), "Command set_alarm_active not allowed by ACL");
  EXPECT_TRUE(bridge.workers.empty());
}

}  // namespace
}  // namespace lom
