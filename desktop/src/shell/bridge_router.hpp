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

// Our commands take flat objects; a page's text deeper or larger than this is
// no call of ours, and building or copying its value could exhaust the stack.
inline constexpr std::size_t kMaxBridgeMessageBytes = 16 * 1024 * 1024;
inline constexpr std::size_t kMaxBridgeMessageDepth = 32;

// Whether a text stays within those bounds, judged without parsing it.
bool bridge_message_within_limits(std::string_view text);

// nullopt when the text is not such a message, or beyond the bounds. The
// parser's own buffers are left holding no part of the text.
std::optional<BridgeMessage> parse_bridge_message(std::string_view text);

// Overwrites a text's whole buffer with zeros and empties it.
void wipe_text(std::string& text) noexcept;

// Overwrites every string of a value with zeros, in place.
void wipe_strings(nlohmann::json& value) noexcept;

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

  // One message text as a page posted it: parsed, checked against `bridge_key`
  // (the top frame script's) and routed, or answered "invalid bridge message".
  // The text and every copy made of it here are wiped by the time the call is
  // answered or handed on: a signing call's holds the PIN.
  void receive(std::string& text, std::string_view bridge_key, std::string_view window_label,
               std::string_view page_url, Reply reply, ChannelSend send, App* app);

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
