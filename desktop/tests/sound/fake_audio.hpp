/*
 * Lets the alarm worker run against simulated time and sound, leaving a log that tests can check
 * to the millisecond. The worker's sleeps drive everything: each one advances ScriptedClock, which
 * runs the scripted changes to flags or devices on the way. FakeAudio hands out outputs, which
 * hand out sinks, and all of them write to its one event log, stamped with the clock's time. The
 * clock must therefore outlive the audio layer, and that layer its outputs and sinks. There is no
 * locking, so everything belongs on one thread.
 */
#pragma once
// A fake audio layer on a scripted clock: the worker runs in the test's own
// thread, and every sleep moves time forward and fires the script's events.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "alarm_worker.hpp"

namespace lom::testing {

using std::chrono::milliseconds;

// Time stands still except inside sleep_for, so work between two sleeps takes no time at all.
class ScriptedClock final : public AlarmClock {
 public:
  // Ends any run that goes past `limit` by setting the stop flag.
  ScriptedClock(SharedFlag stop_flag, milliseconds limit) : stop_flag_(std::move(stop_flag)), limit_(limit) {}

  std::chrono::steady_clock::time_point now() override { return start() + elapsed_; }
  // A sleep of 120 ms begun at 600 ms with an event at 610 ms runs that event with the time at
  // 610, then ends at 720.
  void sleep_for(milliseconds duration) override {
    sleeps.push_back(duration);
    const milliseconds until = elapsed_ + duration;
    // Events fire at their own instant, so that "now" is right inside them.
    while (!events_.empty() && events_.begin()->first <= until) {
      // The entry is taken out before it runs, so an event may schedule others; those due within
      // this sleep still run in it.
      auto node = events_.extract(events_.begin());
      elapsed_ = node.key();
      node.mapped()();
    }
    elapsed_ = until;
    // Raising the flag only asks the worker to end, so it still has to check it. A sleep that ends
    // exactly at the limit does not count as past it.
    if (elapsed_ > limit_) {
      ran_past_limit = true;
      stop_flag_->store(true);
    }
  }
  // Runs `event` once `at` has passed.
  void at(milliseconds at, std::function<void()> event) { events_.emplace(at, std::move(event)); }
  milliseconds elapsed() const { return elapsed_; }
  static std::chrono::steady_clock::time_point start() { return std::chrono::steady_clock::time_point{}; }

  std::vector<milliseconds> sleeps;
  bool ran_past_limit = false;

 private:
  SharedFlag stop_flag_;
  milliseconds limit_;
  milliseconds elapsed_{0};
  // Sorted by time; events with the same time run in the order they were added.
  std::multimap<milliseconds, std::function<void()>> events_;
};

struct AudioEvent {
  milliseconds at;
  std::string
      what;  // open-failed, opened, closed, sink, sink-failed, sink-dropped, silence, sound, stopped, decode-failed
};

class FakeAudio final : public audio::AudioLayer {
 public:
  explicit FakeAudio(ScriptedClock& clock) : clock_(clock) {}

  bool device_present = true;
  int sink_failures = 0;    // the next n sinks cannot be created
  int decode_failures = 0;  // the next n decodings fail
  milliseconds sound_length{1320};
  std::vector<AudioEvent> events;
  // Counted by FakeOutput's constructor and destructor, so a value above zero after a run means
  // that an output was leaked or kept.
  int open_outputs = 0;

  std::vector<milliseconds> times_of(const std::string& what) const {
    std::vector<milliseconds> out;
    for (const auto& e : events)
      if (e.what == what) out.push_back(e.at);
    return out;
  }
  void log(const std::string& what) { events.push_back({clock_.elapsed(), what}); }
  milliseconds now() const { return clock_.elapsed(); }

  std::expected<std::unique_ptr<audio::Output>, std::string> open_default_output() override;
  // The bytes are ignored: a success gives a sound of sound_length whatever the input.
  std::expected<std::unique_ptr<audio::Source>, std::string> decode_mp3(std::span<const std::uint8_t>) override {
    if (decode_failures > 0) {
      --decode_failures;
      log("decode-failed");
      return std::unexpected(std::string("bad frame"));
    }
    return std::make_unique<Sound>(sound_length);
  }
  std::unique_ptr<audio::Source> silence(int channels, int sample_rate) override {
    silence_channels = channels;
    silence_rate = sample_rate;
    return std::make_unique<Silence>();
  }
  int silence_channels = 0, silence_rate = 0;

  // Sound and Silence are separate types so that FakeSink can tell them apart with a dynamic_cast.
  struct Sound final : audio::Source {
    explicit Sound(milliseconds length) : length(length) {}
    milliseconds length;
  };
  struct Silence final : audio::Source {};

 private:
  ScriptedClock& clock_;
};

class FakeSink final : public audio::Sink {
 public:
  explicit FakeSink(FakeAudio& audio) : audio_(audio) { audio_.log("sink"); }
  ~FakeSink() override { audio_.log("sink-dropped"); }
  void append(std::unique_ptr<audio::Source> source) override {
    if (auto* sound = dynamic_cast<FakeAudio::Sound*>(source.get())) {
      audio_.log("sound");
      // Sounds queue up: one of 1320 ms appended at 0 ends at 1320, and a second appended at 600
      // ends at 2640. On an idle sink the length counts from now.
      busy_until_ = std::max(busy_until_, audio_.now()) + sound->length;
    } else {
      audio_.log("silence");
      // The largest value keeps the sink busy for good. A sound's length must not be added to it,
      // so silence and sounds need separate sinks.
      busy_until_ = milliseconds::max();
    }
  }
  bool empty() const override { return audio_.now() >= busy_until_; }
  void stop() override {
    audio_.log("stopped");
    // Zero is not later than any clock time, so empty() is true from here on until something is
    // appended.
    busy_until_ = milliseconds{0};
  }

 private:
  FakeAudio& audio_;
  milliseconds busy_until_{0};
};

class FakeOutput final : public audio::Output {
 public:
  explicit FakeOutput(FakeAudio& audio) : audio_(audio) {
    ++audio_.open_outputs;
    audio_.log("opened");
  }
  ~FakeOutput() override {
    --audio_.open_outputs;
    audio_.log("closed");
  }
  std::expected<std::unique_ptr<audio::Sink>, std::string> create_sink() override {
    // A failure uses up one count and creates no sink, so neither "sink" nor "sink-dropped" is
    // logged for it.
    if (audio_.sink_failures > 0) {
      --audio_.sink_failures;
      audio_.log("sink-failed");
      return std::unexpected(std::string("no sink"));
    }
    return std::make_unique<FakeSink>(audio_);
  }

 private:
  FakeAudio& audio_;
};

// Defined down here because it needs the complete FakeOutput, which itself uses FakeAudio.
inline std::expected<std::unique_ptr<audio::Output>, std::string> FakeAudio::open_default_output() {
  if (!device_present) {
    log("open-failed");
    return std::unexpected(std::string("no device"));
  }
  return std::make_unique<FakeOutput>(*this);
}

}  // namespace lom::testing
