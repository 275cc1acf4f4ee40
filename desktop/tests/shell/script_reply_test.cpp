// The answers of the bridge's script messages, without a display: JavaScriptCore
// and a GLib loop on the test's thread stand in for WebKit and the main loop.
#include <gtest/gtest.h>

#include <jsc/jsc.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "shell/gtk/script_reply.hpp"

namespace lom::shell {
namespace {

using namespace std::chrono_literals;

// What reached one message's sink, and on which thread.
struct Sent {
  std::vector<std::string> texts;
  std::vector<JSCContext*> contexts;
  int releases = 0;
  std::optional<std::thread::id> thread;
};

ScriptReplySink recording(Sent& sent) {
  return {
      [&sent](JSCValue* value) {
        char* text = jsc_value_to_string(value);
        sent.texts.emplace_back(text);
        g_free(text);
        sent.contexts.push_back(jsc_value_get_context(value));
        sent.thread = std::this_thread::get_id();
      },
      [&sent] { ++sent.releases; },
  };
}

// Turns the test thread's loop until `done` holds (or a generous limit passes).
template <class Done>
void run_loop_until(Done done) {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  struct Check {
    Done* done;
    GMainLoop* loop;
    std::chrono::steady_clock::time_point deadline;
  } check{&done, loop, deadline};
  g_timeout_add(
      5,
      [](gpointer data) -> gboolean {
        auto* c = static_cast<Check*>(data);
        if ((*c->done)() || std::chrono::steady_clock::now() > c->deadline) {
          g_main_loop_quit(c->loop);
          return G_SOURCE_REMOVE;
        }
        return G_SOURCE_CONTINUE;
      },
      &check);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
}

TEST(ScriptReply, AnswersInTheShellsOwnContextWhateverBecameOfTheMessagesContext) {
  // WebKit's side: a message's value in a context of its own, released before the answer.
  JSCContext* message_context = jsc_context_new();
  JSCValue* message = jsc_value_new_string(message_context, "{\"cmd\":\"slow\"}");
  gpointer released_context = message_context;
  g_object_add_weak_pointer(G_OBJECT(message_context), &released_context);

  Sent sent;
  Reply reply = make_script_reply(recording(sent));
  g_object_unref(message);
  g_object_unref(message_context);
  EXPECT_EQ(released_context, nullptr) << "the message's context outlived WebKit's reference";

  std::thread([reply] { reply(nlohmann::json{{"n", 1}}); }).join();
  run_loop_until([&] { return sent.releases > 0; });
  ASSERT_EQ(sent.texts, std::vector<std::string>{R"({"ok":true,"value":{"n":1}})"});
  EXPECT_EQ(sent.contexts.front(), reply_context());

  // The same context for every later answer: it is never released under a message.
  Sent later;
  make_script_reply(recording(later))(std::unexpected(std::string("Command x not allowed by ACL")));
  run_loop_until([&] { return later.releases > 0; });
  ASSERT_EQ(later.texts, std::vector<std::string>{R"({"ok":false,"error":"Command x not allowed by ACL"})"});
  EXPECT_EQ(later.contexts.front(), reply_context());
  EXPECT_TRUE(JSC_IS_CONTEXT(reply_context()));
}

TEST(ScriptReply, AnAnswerFromAnotherThreadIsMadeOnTheMainThread) {
  Sent sent;
  Reply reply = make_script_reply(recording(sent));
  std::thread worker([reply] { reply(nlohmann::json("done")); });
  worker.join();
  // Nothing happens on the worker: the answer waits for the main loop.
  EXPECT_TRUE(sent.texts.empty());
  EXPECT_EQ(sent.releases, 0);
  run_loop_until([&] { return sent.releases > 0; });
  EXPECT_EQ(sent.texts, std::vector<std::string>{R"({"ok":true,"value":"done"})"});
  EXPECT_EQ(sent.thread, std::this_thread::get_id());
}

TEST(ScriptReply, OnlyTheFirstAnswerIsSentAndTheMessageIsLetGoOnce) {
  Sent sent;
  {
    Reply reply = make_script_reply(recording(sent));
    Reply copy = reply;
    std::thread([copy] { copy(nlohmann::json(1)); }).join();
    reply(nlohmann::json(2));
    copy(std::unexpected(std::string("late")));
  }
  run_loop_until([&] { return sent.releases > 0; });
  // Whatever else was queued runs now, before counting.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  EXPECT_EQ(sent.texts, std::vector<std::string>{R"({"ok":true,"value":1})"});
  EXPECT_EQ(sent.releases, 1);
}

TEST(ScriptReply, AMessageNeverAnsweredIsLetGoOnTheMainThread) {
  Sent sent;
  std::optional<std::thread::id> released_on;
  {
    Reply reply = make_script_reply({[&sent](JSCValue*) { sent.texts.emplace_back("sent"); },
                                     [&] {
                                       ++sent.releases;
                                       released_on = std::this_thread::get_id();
                                     }});
    // The last copy dies on a worker, as a service's would.
    std::thread([dropped = std::move(reply)] {}).join();
  }
  run_loop_until([&] { return sent.releases > 0; });
  EXPECT_TRUE(sent.texts.empty());
  EXPECT_EQ(sent.releases, 1);
  EXPECT_EQ(released_on, std::this_thread::get_id());
}

}  // namespace
}  // namespace lom::shell
