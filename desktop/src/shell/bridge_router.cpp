#include "bridge_router.hpp"

#include <atomic>
#include <exception>

#include "app_context.hpp"

namespace lom::shell {

std::optional<BridgeMessage> parse_bridge_message(std::string_view text) {
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  auto key = parsed.find("key");
  auto command = parsed.find("cmd");
  if (key == parsed.end() || !key->is_string() || command == parsed.end() || !command->is_string()) {
    return std::nullopt;
  }
  BridgeMessage message{key->get<std::string>(), command->get<std::string>(), nlohmann::json::object()};
  if (auto args = parsed.find("args"); args != parsed.end() && !args->is_null()) message.args = *args;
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
    if (!handler_ || !handler_(call)) reply(command_error(not_found_message(command)));
  } catch (const std::exception& error) {
    reply(command_error(error.what()));
  }
}

}  // namespace lom::shell
