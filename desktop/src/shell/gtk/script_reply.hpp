#pragma once
// The answers of the bridge's script messages, made on the main thread in one
// script context of our own.
//
// WebKit hands each message over as a value in a script context that it lets
// go of soon after the signal; a reference kept for a later answer became the
// context's last, and its teardown from the main loop then crashed inside
// JavaScriptCore. So the message's context is never kept: every answer is made
// in reply_context(), which lives as long as the program.
#include <jsc/jsc.h>

#include <functional>
#include <string>

#include "../shell.hpp"

namespace lom::shell {

// Runs `work` on the main thread: at once when called there while its loop
// runs, else from that loop. Never on the calling thread otherwise.
void run_on_main(std::function<void()> work);

// The script context of every answer; made on the first call (main thread only).
JSCContext* reply_context();

// The page's form of an answer: {"ok":true,"value":…} or {"ok":false,"error":…}.
std::string reply_text(const CommandResult& result);

// Where the answer of one message goes: `send` gets the answer's value, then
// `release` lets the message go (also when it is never answered). Each runs at
// most once, on the main thread.
struct ScriptReplySink {
  std::function<void(JSCValue*)> send;
  std::function<void()> release;
};

// The Reply of one message: the first answer, from any thread, is carried to the
// main thread, made in reply_context() and sent; later ones are dropped. When the
// last copy goes unanswered, the message is let go all the same.
Reply make_script_reply(ScriptReplySink sink);

}  // namespace lom::shell
