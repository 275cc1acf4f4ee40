#pragma once
// The order alarm's managed state and its two commands. The state owns the
// flags it shares with the alarm worker; the worker never takes the lock.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "command_result.hpp"
#include "poisonable_mutex.hpp"

namespace lom {

// A boolean owned jointly by the state and one worker, read and written relaxed:
// the worker polls it, so no ordering is needed.
using SharedFlag = std::shared_ptr<std::atomic<bool>>;

inline constexpr std::string_view POISONED_LOCK_MESSAGE = "poisoned lock: another task failed inside";

struct AlarmFields {
  std::optional<SharedFlag> stop_flag;     // present while a worker runs
  std::optional<SharedFlag> playing_flag;  // present while a worker runs
  bool active = false;                     // armed: output open, silent
  bool playing = false;                    // ringing
};

// Starts one alarm worker with its stop and playing flags, detached. The
// program's own starter runs `alarm_thread_body`; tests record the calls.
using AlarmWorkerStarter = std::function<void(SharedFlag stop_flag, SharedFlag playing_flag)>;

// Starts `alarm_thread_body` on a new detached thread; a thread that cannot be
// started ends the program with "failed to spawn thread".
void start_alarm_thread(SharedFlag stop_flag, SharedFlag playing_flag);

class AlarmState {
 public:
  AlarmState() : AlarmState(start_alarm_thread) {}
  explicit AlarmState(AlarmWorkerStarter starter) : starter_(std::move(starter)) {}

  auto lock() { return fields_.lock(); }
  const AlarmWorkerStarter& starter() const { return starter_; }

 private:
  PoisonableMutex<AlarmFields> fields_;
  AlarmWorkerStarter starter_;
};

// Ringing on or off; answers null or POISONED_LOCK_MESSAGE.
CommandResult set_order_alarm(AlarmState& state, bool playing);
// Armed or disarmed; answers null or POISONED_LOCK_MESSAGE.
CommandResult set_alarm_active(AlarmState& state, bool active);

// Starts, updates or stops the worker to match `active` and `playing`; runs
// with the state's lock held.
void refresh_alarm(AlarmFields& fields, const AlarmWorkerStarter& starter);

}  // namespace lom
