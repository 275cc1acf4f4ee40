#include "bridge_router.hpp"

#include <atomic>
#include <cstring>
#include <exception>

#ifdef _WIN32
#include <windows.h>
#endif

#include "app_context.hpp"

namespace lom::shell {

namespace {

void zero_bytes(void* data, std::size_t size) noexcept {
  if (size == 0) return;
#ifdef _WIN32
  SecureZeroMemory(data, size);
#else
  explicit_bzero(data, size);
#endif
}

// The parser's frames held the text's strings (a short one inside the lexer's
// own buffer); a frame as large as theirs, zeroed, overwrites them.
[[gnu::noinline]] void zero_parser_stack() noexcept {
  char area[32 * 1024];
  zero_bytes(area, sizeof area);
  asm volatile("" : : "r"(area) : "memory");
}

// A string token that the parser reads last: its buffers (the decoded text and
// the raw token kept for error messages) start every token from the beginning,
// so a last token this long leaves nothing of an earlier one there.
constexpr std::size_t kPadLength = 96;

}  // namespace

bool bridge_message_within_limits(std::string_view text) {
  if (text.size() > kMaxBridgeMessageBytes) return false;
  std::size_t depth = 0;
  bool in_string = false, escaped = false;
  for (const char c : text) {
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxBridgeMessageDepth) return false;
    } else if ((c == '}' || c == ']') && depth > 0) {
      --depth;
    }
  }
  return true;
}

void wipe_text(std::string& text) noexcept {
  text.resize(text.capacity());
  zero_bytes(text.data(), text.size());
  text.clear();
}

void wipe_strings(nlohmann::json& value) noexcept {
  if (value.is_string()) {
    auto& text = value.get_ref<std::string&>();
    zero_bytes(text.data(), text.size());
  } else if (value.is_structured()) {
    for (auto& item : value) wipe_strings(item);
  }
}

std::optional<BridgeMessage> parse_bridge_message(std::string_view text) {
  if (!bridge_message_within_limits(text)) return std::nullopt;
  // The text as the first of two items, the pad the second (see kPadLength).
  const std::string pad(kPadLength, '_');
  std::string wrapped;
  wrapped.reserve(text.size() + pad.size() + 5);
  wrapped += '[';
  wrapped += text;
  wrapped += ",\"";
  wrapped += pad;
  wrapped += "\"]";
  auto parsed = nlohmann::json::parse(wrapped, nullptr, false);
  wipe_text(wrapped);
  zero_parser_stack();
  // Two items with the pad last: the text was one value, and nothing more.
  const bool one_value = !parsed.is_discarded() && parsed.size() == 2 && parsed[1] == pad;
  std::optional<BridgeMessage> message;
  if (one_value && parsed[0].is_object()) {
    auto& object = parsed[0];
    auto key = object.find("key");
    auto command = object.find("cmd");
    if (key != object.end() && key->is_string() && command != object.end() && command->is_string()) {
      message = BridgeMessage{key->get<std::string>(), command->get<std::string>(), nlohmann::json::object()};
      if (auto args = object.find("args"); args != object.end() && !args->is_null()) message->args = std::move(*args);
    }
  }
  if (!parsed.is_discarded()) wipe_strings(parsed);
  return message;
}

std::string not_allowed_message(std::string_view command) {
  return "Command " + std::string(command) + " not allowed by ACL";
}

std::string not_found_message(std::string_view command) {
  return "Command " + std::string(command) + " not found";
}

Reply reply_once(Reply reply) {
  auto answered = std::make_shared<std::atomic<bool>>(false);
  return [reply = std::move(reply), answered](CommandResult result) {
    if (answered->exchange(true)) return;
    reply(std::move(result));
  };
}

BridgeRouter::BridgeRouter(const AppContext& context, std::vector<std::unique_ptr<Service>>& services,
                           const ManagedStates& managed, CommandHandler handler, const LocalOriginGuard& guard)
    : context_(context), services_(services), managed_(managed), handler_(std::move(handler)), guard_(guard) {}

std::optional<std::string> BridgeRouter::refusal(std::string_view command, const CallSite& site) const {
  if (!site.key_valid) return not_allowed_message(command);
  auto url = guard_.url_for_check(site.page_url);
  if (!url) return not_allowed_message(command);
  return check_command(context_, command, site.window_label, CallOrigin::page(*url));
}

void BridgeRouter::route(BridgeMessage message, const CallSite& site, Reply reply, ChannelSend send, App* app) {
  reply = reply_once(std::move(reply));
  // Arguments that no call takes on (a refused one's) are wiped when the routing ends.
  struct WipeAtExit {
    nlohmann::json& args;
    ~WipeAtExit() { wipe_strings(args); }
  } wipe_left{message.args};
  const std::string& command = message.command;
  if (auto refused = refusal(command, site)) {
    reply(command_error(*refused));
    return;
  }
  try {
    constexpr std::string_view prefix = "plugin:";
    if (command.starts_with(prefix)) {
      auto bar = command.find('|', prefix.size());
      if (bar == std::string::npos) {
        reply(command_error(not_found_message(command)));
        return;
      }
      std::string service_name = command.substr(prefix.size(), bar - prefix.size());
      for (auto& service : services_) {
        if (service->name() != service_name) continue;
        ServiceCall call{command.substr(bar + 1), std::move(message.args), reply, send, app};
        if (service->handle(call)) return;
        break;
      }
      reply(command_error(not_found_message(command)));
      return;
    }
    NativeCall call{command, std::move(message.args), &managed_, reply};
    const bool handled = handler_ && handler_(call);
    // The handler is done with the arguments (a signing call's PIN among them).
    if (auto* args = std::get_if<nlohmann::json>(&call.payload)) wipe_strings(*args);
    if (!handled) reply(command_error(not_found_message(command)));
  } catch (const std::exception& error) {
    reply(command_error(error.what()));
  }
}

void BridgeRouter::receive(std::string& text, std::string_view bridge_key, std::string_view window_label,
                           std::string_view page_url, Reply reply, ChannelSend send, App* app) {
  auto message = parse_bridge_message(text);
  wipe_text(text);
  if (!message) {
    reply(command_error("invalid bridge message"));
    return;
  }
  // Only the script injected into the top frame of a granted page holds the key.
  const CallSite site{window_label, page_url, !bridge_key.empty() && message->key == bridge_key};
  route(std::move(*message), site, std::move(reply), std::move(send), app);
}

}  // namespace lom::shell
