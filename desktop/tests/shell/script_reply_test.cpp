// The answers of the bridge's script messages, without a display: the shell's
// script runs in a JavaScriptCore context of the test's own, which stands in for
// the page, and a GLib loop on the test's thread for the main loop.
#include <gtest/gtest.h>

#include <jsc/jsc.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "shell/bridge_internals_script.hpp"
#include "shell/bridge_router.hpp"
#include "shell/gtk/script_reply.hpp"

namespace lom::shell {
namespace {

using namespace std::chrono_literals;

TEST(MessageAddress, IsTakenFromTheFrontAndTheCallsTextKept) {
  std::string text = R"(0123456789abcdef0123456789abcdef:17:{"key":"k","cmd":"plugin:app|version","args":{}})";
  auto to = take_message_address(text);
  ASSERT_TRUE(to);
  EXPECT_EQ(to->page_load, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(to->call, 17u);
  EXPECT_EQ(text, R"({"key":"k","cmd":"plugin:app|version","args":{}})");
  // A call's text may hold colons of its own.
  std::string colons = R"(ab:9007199254740991:{"cmd":"a:b:c"})";
  to = take_message_address(colons);
  ASSERT_TRUE(to);
  EXPECT_EQ(to->call, 9007199254740991u);
  EXPECT_EQ(colons, R"({"cmd":"a:b:c"})");
}

TEST(MessageAddress, AnythingElseHasNoAddressAndIsLeftAsItWas) {
  const std::string cases[] = {
      R"({"key":"","cmd":"plugin:app|version","args":{}})",  // as a frame of another page posts it
      "",
      ":1:{}",
      "ab:1",
      "ab::{}",
      "ab:0:{}",
      "ab:-1:{}",
      "ab:+1:{}",
      "ab:1x:{}",
      "ab: 1:{}",
      "ab:9007199254740992:{}",
      "ab:99999999999999999999999:{}",
      "AB:1:{}",
      "a b:1:{}",
      std::string(65, 'a') + ":1:{}",
  };
  for (const auto& text : cases) {
    std::string kept = text;
    EXPECT_FALSE(take_message_address(kept)) << text;
    EXPECT_EQ(kept, text);
  }
}

// The page: the shell's script in a context of its own, posting into `posted`.
class Page {
 public:
  explicit Page(const std::string& origin = "http://localhost:1430") : context_(jsc_context_new()) {
    run(R"(
      var window = globalThis;
      window.location = { origin: )" + nlohmann::json(origin).dump() + R"( };
      var posted = [];
      var seed = )" + std::to_string(next_seed_++) + R"(;
      window.crypto = { getRandomValues(bytes) { for (let i = 0; i < bytes.length; i++) bytes[i] = (seed + i * 37) & 255; return bytes; } };
      window.webkit = { messageHandlers: { lomShell: { postMessage(text) { posted.push(text); } } } };
      var settled = {};
      function call(name, command, args) {
        window.__LOM_SHELL_INTERNALS__.invoke(command, args).then(
          (value) => { settled[name] = { ok: value }; },
          (error) => { settled[name] = { error }; });
      }
    )");
    run(bridge_internals_script("secret-key", {"http://localhost:1430"}));
  }
  ~Page() { g_object_unref(context_); }
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  std::string run(const std::string& script) {
    JSCValue* value = jsc_context_evaluate(context_, script.c_str(), -1);
    if (JSCException* exception = jsc_context_get_exception(context_)) {
      ADD_FAILURE() << jsc_exception_get_message(exception) << "\n" << script;
      jsc_context_clear_exception(context_);
    }
    char* text = jsc_value_is_undefined(value) ? nullptr : jsc_value_to_json(value, 0);
    std::string out = text ? text : "undefined";
    g_free(text);
    g_object_unref(value);
    return out;
  }
  nlohmann::json json(const std::string& expression) { return nlohmann::json::parse(run(expression)); }

  // What the page posted for its latest call: its address and the call's text.
  std::pair<MessageAddress, std::string> last_posted() {
    std::string text = json("posted[posted.length - 1]").get<std::string>();
    auto to = take_message_address(text);
    EXPECT_TRUE(to) << text;
    return {to.value_or(MessageAddress{}), text};
  }
  nlohmann::json settled(const std::string& name) { return json("settled[" + nlohmann::json(name).dump() + "] ?? null"); }

 private:
  JSCContext* context_;
  static inline int next_seed_ = 1;  // each page's random bytes differ from every other's
};

TEST(ScriptAnswer, ReachesTheCallItIsAddressedToWithTheAnswersAsTheyWere) {
  Page page;
  page.run(R"(call("version", "plugin:app|version", {}))");
  auto [version, text] = page.last_posted();
  // The call's text is the router's own message, key included.
  auto message = parse_bridge_message(text);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->key, "secret-key");
  EXPECT_EQ(message->command, "plugin:app|version");
  page.run(R"(call("refused", "plugin:log|log", { level: 1 }))");
  auto [refused, unused] = page.last_posted();
  EXPECT_EQ(refused.page_load, version.page_load);
  EXPECT_NE(refused.call, version.call);

  page.run(answer_script(refused, command_error(not_allowed_message("plugin:log|log"))));
  page.run(answer_script(version, nlohmann::json("1.3.3")));
  EXPECT_EQ(page.settled("version"), nlohmann::json({{"ok", "1.3.3"}}));
  EXPECT_EQ(page.settled("refused"), nlohmann::json({{"error", "Command plugin:log|log not allowed by ACL"}}));
}

TEST(ScriptAnswer, OneForAnotherPageLoadOrAlreadyAnsweredIsDropped) {
  Page earlier;
  Page page;  // the same page loaded again: a fresh bridge, counting calls from the start
  earlier.run(R"(call("first", "plugin:app|version", {}))");
  page.run(R"(call("first", "plugin:path|join", { paths: ["a", "b"] }))");
  auto [old_address, old_text] = earlier.last_posted();
  auto [address, text] = page.last_posted();
  ASSERT_NE(old_address.page_load, address.page_load);
  ASSERT_EQ(old_address.call, address.call);

  // The earlier load's answer never lands in the call of the same number here.
  page.run(answer_script(old_address, nlohmann::json("1.3.3")));
  EXPECT_EQ(page.settled("first"), nullptr);
  // Nor does an answer to a call that was never made.
  page.run(answer_script({address.page_load, address.call + 5}, nlohmann::json("x")));
  EXPECT_EQ(page.settled("first"), nullptr);

  page.run(answer_script(address, nlohmann::json("a/b")));
  EXPECT_EQ(page.settled("first"), nlohmann::json({{"ok", "a/b"}}));
  page.run(answer_script(address, command_error("late")));
  EXPECT_EQ(page.settled("first"), nlohmann::json({{"ok", "a/b"}}));
}

TEST(ScriptAnswer, AnyTextIsCarriedAsItIsAndStaysData) {
  Page page;
  const std::string hostile = "\"); window.hacked = 1; (\"\\ </script> \u2028\u2029 '`${1}` \x01 ş";
  nlohmann::json value = {{"text", hostile}, {"__proto__", {{"polluted", true}}}, {"n", 1.5}, {"none", nullptr}};
  page.run(R"(call("odd", "plugin:app|version", {}))");
  page.run(answer_script(page.last_posted().first, value));
  EXPECT_EQ(page.settled("odd"), nlohmann::json({{"ok", value}}));
  EXPECT_EQ(page.run("typeof window.hacked"), "\"undefined\"");
  // "__proto__" is a key of the answer, not its prototype.
  EXPECT_EQ(page.run(R"(Object.getPrototypeOf(settled.odd.ok) === Object.prototype && "polluted" in settled.odd.ok)"),
            "false");
  // Bytes that are no UTF-8 arrive replaced, never as a broken script.
  page.run(R"(call("bytes", "plugin:app|version", {}))");
  page.run(answer_script(page.last_posted().first, command_error("bad \xff\xfe end")));
  EXPECT_EQ(page.settled("bytes"), nlohmann::json({{"error", "bad \uFFFD\uFFFD end"}}));
}

TEST(ScriptAnswer, APageWithoutTheKeysOriginStillAddressesItsCalls) {
  Page page("http://127.0.0.1:9");
  page.run(R"(call("x", "plugin:app|version", {}))");
  auto [address, text] = page.last_posted();
  EXPECT_EQ(parse_bridge_message(text)->key, "");
  page.run(answer_script(address, command_error(not_allowed_message("plugin:app|version"))));
  EXPECT_EQ(page.settled("x"), nlohmann::json({{"error", "Command plugin:app|version not allowed by ACL"}}));
}

// Turns the test thread's loop until `done` holds (or a generous limit passes).
template <class Done>
void run_loop_until(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!done() && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, TRUE);
}

TEST(RunOnMain, WorkFromAnotherThreadRunsOnTheMainThreadOnly) {
  std::optional<std::thread::id> ran_on;
  std::thread worker([&] { run_on_main([&] { ran_on = std::this_thread::get_id(); }); });
  worker.join();
  // Nothing ran on the worker: the work waits for the main loop.
  EXPECT_FALSE(ran_on);
  run_loop_until([&] { return ran_on.has_value(); });
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

}  // namespace
}  // namespace lom::shell
