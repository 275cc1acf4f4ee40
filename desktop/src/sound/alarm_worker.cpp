#include "alarm_worker.hpp"

#include <thread>

namespace lom {
namespace {

class SteadyAlarmClock final : public AlarmClock {
 public:
  std::chrono::steady_clock::time_point now() override { return std::chrono::steady_clock::now(); }
  void sleep_for(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

bool is_set(const SharedFlag& flag) { return flag->load(std::memory_order_relaxed); }

// One opening of the output: plays until the stop flag, the reopening age, or a
// sink that cannot be replaced. Members are destroyed sound sink first, then
// the silence sink, then the output.
void play_while_open(const SharedFlag& stop_flag, const SharedFlag& playing_flag, audio::AudioLayer& audio,
                     AlarmClock& clock, std::span<const std::uint8_t> sound, audio::Output& output,
                     std::unique_ptr<audio::Sink> sound_sink) {
  const auto opened_at = clock.now();
  for (;;) {
    if (is_set(stop_flag)) return;
    if (std::chrono::duration_cast<std::chrono::seconds>(clock.now() - opened_at) >= OUTPUT_REOPEN_AGE) return;
    const bool playing = playing_flag->load(std::memory_order_relaxed);
    if (playing && sound_sink->empty()) {
      // Decoded afresh for every repetition; a sound that fails to decode is tried again next pass.
      if (auto source = audio.decode_mp3(sound)) sound_sink->append(std::move(*source));
    } else if (!playing && !sound_sink->empty()) {
      sound_sink->stop();
      auto replacement = output.create_sink();
      if (!replacement) return;
      sound_sink = std::move(*replacement);
    }
    clock.sleep_for(ALARM_PASS_INTERVAL);
  }
}

}  // namespace

AlarmClock& steady_alarm_clock() {
  static SteadyAlarmClock clock;
  return clock;
}

void alarm_worker(const SharedFlag& stop_flag, const SharedFlag& playing_flag, audio::AudioLayer& audio,
                  AlarmClock& clock, std::span<const std::uint8_t> sound) {
  while (!is_set(stop_flag)) {
    auto output = audio.open_default_output();
    if (!output) {
      clock.sleep_for(AUDIO_FAILURE_DELAY);
      continue;
    }
    auto silence_sink = (*output)->create_sink();
    if (!silence_sink) {
      clock.sleep_for(AUDIO_FAILURE_DELAY);
      continue;
    }
    // Endless silence keeps the output running for as long as it stays open.
    (*silence_sink)->append(audio.silence(SILENCE_CHANNELS, SILENCE_SAMPLE_RATE));
    auto sound_sink = (*output)->create_sink();
    if (!sound_sink) {
      clock.sleep_for(AUDIO_FAILURE_DELAY);
      continue;
    }
    play_while_open(stop_flag, playing_flag, audio, clock, sound, **output, std::move(*sound_sink));
    // The sound sink is gone already; the silence sink goes before the output.
    silence_sink->reset();
  }
}

void alarm_thread_body(SharedFlag stop_flag, SharedFlag playing_flag) {
  alarm_worker(stop_flag, playing_flag, audio::sdl_audio_layer(), steady_alarm_clock());
  stop_flag.reset();
  playing_flag.reset();
}

}  // namespace lom
