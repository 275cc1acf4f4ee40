/*
 * Turns the two alarm booleans into the life of one detached worker. Each command changes its
 * field and calls refresh_alarm under the same lock, which starts a worker, passes the ringing
 * value to the running one, or tells it to stop.
 */
#include "alarm_state.hpp"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "alarm_worker.hpp"

namespace lom {

void start_alarm_thread(SharedFlag stop_flag, SharedFlag playing_flag) {
  try {
    std::thread(alarm_thread_body, std::move(stop_flag), std::move(playing_flag)).detach();
  } catch (const std::system_error&) {
    std::fputs("failed to spawn thread\n", stderr);
    std::abort();
  }
}

void refresh_alarm(AlarmFields& fields, const AlarmWorkerStarter& starter) {
  if (fields.active || fields.playing) {
    if (fields.playing_flag) {
      (*fields.playing_flag)->store(fields.playing, std::memory_order_relaxed);
      return;
    }
    // Each worker gets fresh flags: a stopped one may still be asleep, and a quick rearm must not
    // clear the flag it has yet to see.
    auto stop_flag = std::make_shared<std::atomic<bool>>(false);
    auto playing_flag = std::make_shared<std::atomic<bool>>(fields.playing);
    starter(stop_flag, playing_flag);
    // Stored only after the starter returns, so a throwing starter leaves no flags for a worker
    // that never began.
    fields.stop_flag = std::move(stop_flag);
    fields.playing_flag = std::move(playing_flag);
    return;
  }
  if (fields.stop_flag) {
    SharedFlag stop_flag = std::move(*fields.stop_flag);
    // Moving the pointer out leaves the optional engaged; reset is what records that no worker
    // runs.
    fields.stop_flag.reset();
    stop_flag->store(true, std::memory_order_relaxed);
    fields.playing_flag.reset();
  }
}

namespace {

template <class Change>
CommandResult change_alarm(AlarmState& state, Change change) {
  auto fields = state.lock();
  if (!fields) return command_error(std::string(POISONED_LOCK_MESSAGE));
  change(**fields);
  refresh_alarm(**fields, state.starter());
  return nullptr;
}

}  // namespace

CommandResult set_order_alarm(AlarmState& state, bool playing) {
  return change_alarm(state, [playing](AlarmFields& fields) { fields.playing = playing; });
}

CommandResult set_alarm_active(AlarmState& state, bool active) {
  return change_alarm(state, [active](AlarmFields& fields) { fields.active = active; });
}

}  // namespace lom
