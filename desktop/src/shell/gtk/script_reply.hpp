#pragma once
// The answers of the bridge's script messages. A page posts each call as text
// with its address (the page load's token and the call's number); the answer
// goes back as script run in the view that asked, addressed the same way.
//
// No script value or context of ours is ever made in this process: WebKit
// makes each message's value in a context it tears down on a timer of its own,
// and answers made as values (in that context or one of ours) crashed inside
// JavaScriptCore when that teardown met them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "../shell.hpp"

namespace lom::shell {

// Runs `work` on the main thread: at once when called there while its loop
// runs, else from that loop. Never on the calling thread otherwise.
void run_on_main(std::function<void()> work);

// A value as script source: JSON text, any invalid UTF-8 replaced.
std::string dump_for_script(const nlohmann::json& value);

// The page's form of an answer: {"ok":true,"value":…} or {"ok":false,"error":…}.
std::string reply_text(const CommandResult& result);

// Where one call's answer goes: the page load that made it and its number there.
struct MessageAddress {
  std::string page_load;
  std::uint64_t call = 0;
};

// A message as the page posts it, "<page load>:<call>:<call's text>". On success
// `text` keeps only the call's text, moved within its own buffer (so that a
// wipe of it still reaches every byte); nullopt leaves `text` as it was.
std::optional<MessageAddress> take_message_address(std::string& text);

// The script that hands `result` to the call at `to`. The page's bridge drops it
// unless that page load still shows and the call still waits.
std::string answer_script(const MessageAddress& to, const CommandResult& result);

}  // namespace lom::shell
