#include "script_reply.hpp"

#include <glib.h>

#include <algorithm>
#include <charconv>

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

std::string dump_for_script(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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

// The bridge's page-load tokens are 32 hex digits; its call numbers stay below 2^53.
constexpr std::size_t kMaxPageLoadLength = 64;
constexpr std::uint64_t kMaxCallNumber = (std::uint64_t{1} << 53) - 1;

bool is_token_char(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

std::optional<MessageAddress> take_message_address(std::string& text) {
  const std::string_view all(text);
  const auto first = all.find(':');
  if (first == 0 || first == std::string_view::npos || first > kMaxPageLoadLength) return std::nullopt;
  const std::string_view load = all.substr(0, first);
  if (!std::ranges::all_of(load, is_token_char)) return std::nullopt;
  const auto second = all.find(':', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view digits = all.substr(first + 1, second - first - 1);
  std::uint64_t call = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), call);
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || call == 0 ||
      call > kMaxCallNumber) {
    return std::nullopt;
  }
  MessageAddress address{std::string(load), call};
  text.erase(0, second + 1);
  return address;
}

std::string answer_script(const MessageAddress& to, const CommandResult& result) {
  // The answer travels as a string the page parses, as it always has: a JSON text
  // read as an object literal would give "__proto__" keys their script meaning.
  return "window.__LOM_SHELL_INTERNALS__ && window.__LOM_SHELL_INTERNALS__.answer(" +
         dump_for_script(to.page_load) + ", " + std::to_string(to.call) + ", " +
         dump_for_script(reply_text(result)) + ");";
}

}  // namespace lom::shell
