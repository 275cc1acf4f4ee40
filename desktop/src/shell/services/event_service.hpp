#pragma once
// The "event" service: pages listen to shell events (the main window's focus
// changes) and emit their own; the shell delivers an event to each listener's
// callback in the page.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "../shell.hpp"

namespace lom::shell {

// The event the shell raises when the main window gains (true) or loses (false) focus.
inline constexpr const char* kFocusChangedEvent = "lom://focus-changed";
// The event the shell raises when a save or a document the page opens fails,
// once for a burst of them; its payload {message, source} holds the text the
// page shows the user, and on the page after one replaced in the middle of its
// saves, "lost" the addresses of every save that page asked for and never got.
inline constexpr const char* kSaveFailedEvent = "lom://save-failed";
// The event at the end of every save and every document the page opens, for
// the page that waits for it: {source (the address it was saved from), saved,
// message (on a failure)}.
inline constexpr const char* kSaveOutcomeEvent = "lom://save-outcome";

// Whether a name is one of the program's own events ("lom://…"), which no page may emit.
inline bool is_program_event(std::string_view event) { return event.starts_with("lom://"); }

class EventService final : public Service {
 public:
  // Runs a page callback (by its id) with a message; called on the main thread.
  using Deliver = std::function<void(std::uint64_t handler, const nlohmann::json& message)>;

  explicit EventService(Deliver deliver) : deliver_(std::move(deliver)) {}

  std::string name() const override { return "event"; }
  bool handle(ServiceCall& call) override;

  // Sends the event to every listener of it.
  void emit(const std::string& event, const nlohmann::json& payload);
  // The same, for what the user must hear of even while no page listens (the
  // page was replaced meanwhile): kept, the latest per event, and told to the
  // next page that listens to it.
  void emit_or_keep(const std::string& event, const nlohmann::json& payload);
  // A new page: the old page's callbacks are gone.
  void forget_listeners();

 private:
  struct Listener {
    std::string event;
    std::uint64_t handler;
  };
  Deliver deliver_;
  std::mutex mutex_;
  std::map<std::uint64_t, Listener> listeners_;  // by event id
  std::map<std::string, nlohmann::json> kept_;     // by event name, for its next listener
  std::uint64_t next_id_ = 1;
};

}  // namespace lom::shell
