/*
 * Keeps a table of page callbacks by event id and hands an emitted event to those registered under
 * exactly its name. A page's listen adds an entry, unlisten removes it, and emitting collects the
 * matches and then delivers to them. An event that had to be kept because nobody listened waits
 * until the next listen for its name takes it. One mutex guards the table, the kept events and the
 * id counter, and it is released before a delivery.
 */
#include "event_service.hpp"

#include <algorithm>
#include <optional>
#include <vector>

namespace lom::shell {

bool EventService::handle(ServiceCall& call) {
  const auto& args = call.args;
  // Points into the call's arguments instead of copying; null covers a missing key and a value
  // that is not a string alike.
  auto text = [&](const char* key) -> const nlohmann::json* {
    if (!args.is_object() || !args.contains(key) || !args[key].is_string()) return nullptr;
    return &args[key];
  };
  if (call.command == "listen") {
    const auto* event = text("event");
    if (!event) return call.reply(command_error("command listen missing required key event")), true;
    if (!args.contains("handler") || !args["handler"].is_number_unsigned()) {
      return call.reply(command_error("command listen missing required key handler")), true;
    }
    std::uint64_t id;
    const Listener listener{event->get<std::string>(), args["handler"].get<std::uint64_t>()};
    std::optional<nlohmann::json> kept;
    {
      // Adding the listener and taking the kept event happen under one lock, so an event kept by
      // another thread is either found here or sees this listener.
      std::lock_guard lock(mutex_);
      id = next_id_++;
      listeners_[id] = listener;
      if (auto it = kept_.find(listener.event); it != kept_.end()) {
        kept = std::move(it->second);
        kept_.erase(it);
      }
    }
    // The page gets its id before the kept event, whose message carries that same id.
    call.reply(nlohmann::ordered_json(id));
    // The page made its callback before it asked to listen: it hears this at once.
    if (kept) deliver_(listener.handler, nlohmann::json{{"event", listener.event}, {"id", id}, {"payload", *kept}});
  } else if (call.command == "unlisten") {
    if (!args.is_object() || !args.contains("eventId") || !args["eventId"].is_number_unsigned()) {
      return call.reply(command_error("command unlisten missing required key eventId")), true;
    }
    {
      std::lock_guard lock(mutex_);
      // An unknown id erases nothing and still gets the null answer, so unlistening twice is
      // harmless.
      listeners_.erase(args["eventId"].get<std::uint64_t>());
    }
    call.reply(nlohmann::ordered_json(nullptr));
  } else if (call.command == "emit" || call.command == "emit_to") {
    const auto* event = text("event");
    if (!event) return call.reply(command_error("command " + call.command + " missing required key event")), true;
    const std::string name = event->get<std::string>();
    // The program's own events (a save's outcome, the focus) are told by the program only:
    // a page that raised one could make another believe a save it waits for was kept.
    if (is_program_event(name)) {
      return call.reply(command_error("event `" + name + "` is raised by the program only")), true;
    }
    // A missing payload is delivered as null.
    emit(name, args.value("payload", nlohmann::json()));
    call.reply(nlohmann::ordered_json(nullptr));
  } else {
    return false;
  }
  return true;
}

// Matches are copied under the lock and called after it, so a callback may listen or unlisten
// without a deadlock. They are called in ascending id, which is the order they were registered.
void EventService::emit(const std::string& event, const nlohmann::json& payload) {
  std::vector<std::pair<std::uint64_t, Listener>> targets;
  {
    std::lock_guard lock(mutex_);
    for (auto& [id, listener] : listeners_) {
      if (listener.event == event) targets.emplace_back(id, listener);
    }
  }
  for (auto& [id, listener] : targets) {
    deliver_(listener.handler, nlohmann::json{{"event", event}, {"id", id}, {"payload", payload}});
  }
}

void EventService::emit_or_keep(const std::string& event, const nlohmann::json& payload) {
  {
    std::lock_guard lock(mutex_);
    const bool heard = std::ranges::any_of(listeners_, [&](const auto& entry) { return entry.second.event == event; });
    if (!heard) {
      kept_[event] = payload;
      return;
    }
  }
  // This must stay outside the block above: emit locks the same mutex, which is not recursive.
  emit(event, payload);
}

// Kept events stay for the next page, and the id counter runs on, so an old page's id never names
// a new listener.
void EventService::forget_listeners() {
  std::lock_guard lock(mutex_);
  listeners_.clear();
}

}  // namespace lom::shell
