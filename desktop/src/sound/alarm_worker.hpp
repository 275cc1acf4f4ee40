#pragma once
// The thread that owns the audio output while the alarm is armed or ringing:
// silence keeps the output running, the alarm sound loops while playing.
#include <chrono>
#include <cstdint>
#include <span>

#include "alarm_state.hpp"
#include "audio_layer.hpp"

namespace lom {

inline constexpr std::chrono::milliseconds AUDIO_FAILURE_DELAY{500};
inline constexpr std::chrono::milliseconds ALARM_PASS_INTERVAL{120};
// Reopening follows a change of the system's default device.
inline constexpr std::chrono::seconds OUTPUT_REOPEN_AGE{30};
inline constexpr int SILENCE_CHANNELS = 2;
inline constexpr int SILENCE_SAMPLE_RATE = 44'100;

// The project's alarm sound, compiled in (the same file as the web client's /sounds/moneysound.mp3).
extern const std::span<const std::uint8_t> ALARM_SOUND;

// The worker's sense of time, injectable so its timing can be tested without waiting.
class AlarmClock {
 public:
  virtual ~AlarmClock() = default;
  virtual std::chrono::steady_clock::time_point now() = 0;
  virtual void sleep_for(std::chrono::milliseconds duration) = 0;
};

AlarmClock& steady_alarm_clock();

// Returns only after it has seen the stop flag set; reports no audio failure.
void alarm_worker(const SharedFlag& stop_flag, const SharedFlag& playing_flag, audio::AudioLayer& audio,
                  AlarmClock& clock, std::span<const std::uint8_t> sound = ALARM_SOUND);

// The thread's entry: the worker on SDL and the steady clock, then the flags are released.
void alarm_thread_body(SharedFlag stop_flag, SharedFlag playing_flag);

}  // namespace lom
