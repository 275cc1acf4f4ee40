#include "event_service.hpp"

#include <vector>

namespace lom::shell {

bool EventService::handle(ServiceCall& call) {
  const auto& args = call.args;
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
    {
      std::lock_guard lock(mutex_);
      id = next_id_++;
      listeners_[id] = Listener{event->get<std::string>(), args["handler"].get<std::uint64_t>()};
    }
    call.reply(nlohmann::ordered_json(id));
  } else if (call.command == "unlisten") {
    if (!args.is_object() || !args.contains("eventId") || !args["eventId"].is_number_unsigned()) {
      return call.reply(command_error("command unlisten missing required key eventId")), true;
    }
    {
      std::lock_guard lock(mutex_);
      listeners_.erase(args["eventId"].get<std::uint64_t>());
    }
    call.reply(nlohmann::ordered_json(nullptr));
  } else if (call.command == "emit" || call.command == "emit_to") {
    const auto* event = text("event");
    if (!event) return call.reply(command_error("command " + call.command + " missing required key event")), true;
    emit(event->get<std::string>(), args.value("payload", nlohmann::json()));
    call.reply(nlohmann::ordered_json(nullptr));
  } else {
    return false;
  }
  return true;
}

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

void EventService::forget_listeners() {
  std::lock_guard lock(mutex_);
  listeners_.clear();
}

}  // namespace lom::shell
