#include "script_reply.hpp"

#include <glib.h>

#include <atomic>
#include <memory>

#include <nlohmann/json.hpp>

namespace lom::shell {

void run_on_main(std::function<void()> work) {
  // g_main_context_invoke would run it on a worker thread that happens to win the
  // context while the main loop is between iterations; an idle source never does.
  if (g_main_context_is_owner(g_main_context_default())) {
    work();
    return;
  }
  auto* task = new std::function<void()>(std::move(work));
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      task, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

JSCContext* reply_context() {
  // Deliberately never released: it must outlive every message of the program.
  static JSCContext* const context = jsc_context_new();
  return context;
}

std::string reply_text(const CommandResult& result) {
  nlohmann::ordered_json answer;
  if (result) {
    answer["ok"] = true;
    answer["value"] = *result;
  } else {
    answer["ok"] = false;
    answer["error"] = result.error();
  }
  return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

// One message's sink, shared by the copies of its Reply.
class PendingReply {
 public:
  explicit PendingReply(ScriptReplySink sink) : sink_(std::move(sink)) {}
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  // The first answer only; the rest are dropped where they are given.
  void answer(CommandResult result) {
    if (answered_.exchange(true)) return;
    run_on_main([sink = sink_, result = std::move(result)] {
      JSCValue* value = jsc_value_new_string(reply_context(), reply_text(result).c_str());
      if (sink.send) sink.send(value);
      g_object_unref(value);
      if (sink.release) sink.release();
    });
  }

  ~PendingReply() {
    if (answered_.load() || !sink_.release) return;
    run_on_main(std::move(sink_.release));
  }

 private:
  ScriptReplySink sink_;
  std::atomic<bool> answered_{false};
};

}  // namespace

Reply make_script_reply(ScriptReplySink sink) {
  auto pending = std::make_shared<PendingReply>(std::move(sink));
  return [pending](CommandResult result) { pending->answer(std::move(result)); };
}

}  // namespace lom::shell
