#pragma once
// The native side of a bridge call, free of any toolkit: checks the call
// against the grants of the context for the calling window and the page's
// real URL, then hands it to its service or to the native command handler.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "local_origin_guard.hpp"
#include "shell.hpp"

namespace lom::shell {

// One message of a page: {"key": ..., "cmd": ..., "args": {...}}.
struct BridgeMessage {
  std::string key;  // the bridge key of the top frame's script
  std::string command;
  nlohmann::json args;
};

// nullopt when the text is not such a message.
std::optional<BridgeMessage> parse_bridge_message(std::string_view text);

// Where a call came from, as the shell (not the page) knows it.
struct CallSite {
  std::string_view window_label;
  std::string_view page_url;  // the committed URL of the window's top frame
  bool key_valid = false;     // false: not the top frame's script (a subframe, a forged message)
};

std::string not_allowed_message(std::string_view command);
std::string not_found_message(std::string_view command);

// Wraps a reply so that only its first answer counts.
Reply reply_once(Reply reply);

class BridgeRouter {
 public:
  BridgeRouter(const AppContext& context, std::vector<std::unique_ptr<Service>>& services,
               const ManagedStates& managed, CommandHandler handler, const LocalOriginGuard& guard);

  void route(BridgeMessage message, const CallSite& site, Reply reply, ChannelSend send, App* app);

  // The grant check alone: nullopt when the call may go ahead, else its refusal.
  std::optional<std::string> refusal(std::string_view command, const CallSite& site) const;

 private:
  const AppContext& context_;
  std::vector<std::unique_ptr<Service>>& services_;
  const ManagedStates& managed_;
  CommandHandler handler_;
  const LocalOriginGuard& guard_;
};

}  // namespace lom::shell
