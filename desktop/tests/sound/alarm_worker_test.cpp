// The alarm worker's timing on a fake audio layer and a scripted clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "fake_audio.hpp"

namespace lom {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using testing::FakeAudio;
using testing::ScriptedClock;

// One worker run with its flags, clock and audio. The member order matters: the clock takes the
// stop flag and the audio takes the clock, so each must be built before the next. The 120 s limit
// lies well beyond the longest script, which stops at 61 s.
struct WorkerRun {
  SharedFlag stop = std::make_shared<std::atomic<bool>>(false);
  SharedFlag playing = std::make_shared<std::atomic<bool>>(false);
  ScriptedClock clock{stop, 120s};
  FakeAudio audio{clock};

  // Times count from the start of the run. The script has to be complete before run(), which
  // returns only when the worker has ended.
  void stop_at(milliseconds at) {
    clock.at(at, [this] { stop->store(true); });
  }
  void play_at(milliseconds at, bool value) {
    clock.at(at, [this, value] { playing->store(value); });
  }
  void run() {
    // Runs in this thread, so the recorded events can be read without locking once it returns.
    alarm_worker(stop, playing, audio, clock);
    ASSERT_FALSE(clock.ran_past_limit) << "the worker did not see its stop flag";
    EXPECT_EQ(audio.open_outputs, 0) << "the output stayed open after the worker ended";
  }
};

TEST(AlarmWorker, ArmedKeepsTheOutputOpenOnEndlessStereoSilenceAndPlaysNothing) {
  WorkerRun run;
  run.stop_at(10s);
  run.run();
  EXPECT_EQ(run.audio.times_of("opened"), std::vector<milliseconds>{0ms});
  // One entry for the whole run: the silence is appended once and does not run out, so it needs no
  // renewal.
  EXPECT_EQ(run.audio.times_of("silence"), std::vector<milliseconds>{0ms});
  EXPECT_TRUE(run.audio.times_of("sound").empty());
  EXPECT_EQ(run.audio.silence_channels, 2);
  EXPECT_EQ(run.audio.silence_rate, 44'100);
  // Passes every 120 ms.
  EXPECT_TRUE(std::all_of(run.clock.sleeps.begin(), run.clock.sleeps.end(), [](auto d) { return d == 120ms; }));
}

TEST(AlarmWorker, RingingForAMinutePlaysBackToBackAndRestartsAtEachThirtySecondReopening) {
  WorkerRun run;
  run.playing->store(true);
  run.stop_at(61s);
  run.run();
  const auto opened = run.audio.times_of("opened");
  EXPECT_EQ(opened, (std::vector<milliseconds>{0ms, 30s, 60s}));
  // Two closings come from the reopenings at 30 s and 60 s, the third from the end of the run.
  EXPECT_EQ(run.audio.times_of("closed").size(), 3u);
  const auto sounds = run.audio.times_of("sound");
  // 61 s holds about 46 plays of 1.32 s, so 40 leaves a margin for the two that are cut short.
  ASSERT_GT(sounds.size(), 40u);
  for (std::size_t i = 1; i < sounds.size(); ++i) {
    // The interval includes the later play's own time, because a reopening and the play that
    // follows it share one instant. For example, the play begun at 29.04 s is cut at 30 s, and the
    // next starts at 30 s instead of 30.36 s.
    const bool reopened_between =
        std::any_of(opened.begin(), opened.end(), [&](auto t) { return t > sounds[i - 1] && t <= sounds[i]; });
    if (reopened_between) {
      // Cut by the reopening and started again at once.
      EXPECT_TRUE(std::find(opened.begin(), opened.end(), sounds[i]) != opened.end()) << i;
    } else {
      // The next play starts within one pass of the previous one's end.
      EXPECT_GE(sounds[i] - sounds[i - 1], 1320ms) << i;
      EXPECT_LT(sounds[i] - sounds[i - 1], 1320ms + 120ms) << i;
    }
  }
}

TEST(AlarmWorker, WithoutADeviceRetriesEvery500msAndRingsOnceOneAppears) {
  WorkerRun run;
  run.playing->store(true);
  run.audio.device_present = false;
  // The device appears during the wait from 2000 to 2500 ms, so the attempt at 2500 ms is the
  // first that can find it.
  run.clock.at(2200ms, [&] { run.audio.device_present = true; });
  run.stop_at(3s);
  run.run();
  EXPECT_EQ(run.audio.times_of("open-failed"), (std::vector<milliseconds>{0ms, 500ms, 1000ms, 1500ms, 2000ms}));
  EXPECT_EQ(run.audio.times_of("opened"), std::vector<milliseconds>{2500ms});
  EXPECT_EQ(run.audio.times_of("sound").front(), 2500ms);
}

TEST(AlarmWorker, StopsWithinHalfASecondWhileNoDeviceIsAvailable) {
  WorkerRun run;
  run.audio.device_present = false;
  run.stop_at(1200ms);
  run.run();
  // The stop falls inside the wait from 1000 to 1500 ms and is seen when that wait ends.
  EXPECT_LE(run.clock.elapsed(), 1200ms + 500ms);
}

TEST(AlarmWorker, StopsWithinOnePassClosingTheOutputFirst) {
  WorkerRun run;
  run.playing->store(true);
  run.stop_at(5050ms);
  run.run();
  // Passes fall at multiples of 120 ms, so a stop at 5050 ms is seen at 5160 ms, inside the 5170
  // ms allowed.
  EXPECT_LE(run.clock.elapsed(), 5050ms + 120ms);
  ASSERT_FALSE(run.audio.events.empty());
  EXPECT_EQ(run.audio.events.back().what, "closed");
  // Sound sink, then silence sink, then the output.
  const auto n = run.audio.events.size();
  EXPECT_EQ(run.audio.events[n - 3].what, "sink-dropped");
  EXPECT_EQ(run.audio.events[n - 2].what, "sink-dropped");
}

TEST(AlarmWorker, SilencingMidSoundCutsWithinOnePassAndRingingAgainStartsFromTheBeginning) {
  WorkerRun run;
  run.playing->store(true);
  run.play_at(610ms, false);
  run.play_at(900ms, true);
  run.stop_at(1500ms);
  run.run();
  // The change at 610 ms falls in the sleep from 600 to 720 ms and is acted on when it ends;
  // likewise, ringing set at 900 ms resumes at 960 ms.
  EXPECT_EQ(run.audio.times_of("stopped"), std::vector<milliseconds>{720ms});
  // A fresh sink replaces the stopped one on the same output.
  EXPECT_EQ(run.audio.times_of("opened").size(), 1u);
  // One sink for the silence, one for the sound and one to replace the stopped sound sink.
  EXPECT_EQ(run.audio.times_of("sink").size(), 3u);
  EXPECT_EQ(run.audio.times_of("sound"), (std::vector<milliseconds>{0ms, 960ms}));
}

// A failed decoding costs one pass and leaves the output open: failures at 0 and 120 ms, then the
// sound at 240 ms.
TEST(AlarmWorker, SoundThatFailsToDecodeIsTriedAgainAtTheNextPass) {
  WorkerRun run;
  run.playing->store(true);
  run.audio.decode_failures = 2;
  run.stop_at(1s);
  run.run();
  EXPECT_EQ(run.audio.times_of("decode-failed"), (std::vector<milliseconds>{0ms, 120ms}));
  EXPECT_EQ(run.audio.times_of("sound"), std::vector<milliseconds>{240ms});
}

TEST(AlarmWorker, SinkThatCannotBeCreatedClosesTheOutputAndRetriesAfter500ms) {
  WorkerRun run;
  run.playing->store(true);
  run.audio.sink_failures = 1;
  run.stop_at(1s);
  run.run();
  // The failed silence sink: wait, then close, then open again.
  const auto& e = run.audio.events;
  ASSERT_GE(e.size(), 4u);
  EXPECT_EQ(e[0].what, "opened");
  EXPECT_EQ(e[1].what, "sink-failed");
  EXPECT_EQ(e[2].what, "closed");
  // The worker waits while it still holds the output, so the closing is logged at 500 ms and not
  // at 0.
  EXPECT_EQ(e[2].at, 500ms);
  EXPECT_EQ(e[3].what, "opened");
  EXPECT_EQ(e[3].at, 500ms);
  EXPECT_EQ(run.audio.times_of("sound"), std::vector<milliseconds>{500ms});
}

TEST(AlarmWorker, FailedReplacementSinkReopensTheOutputAtOnce) {
  WorkerRun run;
  run.playing->store(true);
  run.play_at(300ms, false);
  // The failure is armed only now because the first two sinks, made at the start, would otherwise
  // use it up.
  run.clock.at(300ms, [&] { run.audio.sink_failures = 1; });
  run.stop_at(1s);
  run.run();
  // The stop at 360 ms needs a new sink, which fails: both sinks go, the output closes and opens again.
  EXPECT_EQ(run.audio.times_of("stopped"), std::vector<milliseconds>{360ms});
  // Only the first closing matters here; the end of the run adds another.
  EXPECT_EQ(run.audio.times_of("closed").front(), 360ms);
  // Unlike a sink that fails during opening, this one causes no 500 ms wait: both events carry the
  // same time.
  EXPECT_EQ(run.audio.times_of("opened"), (std::vector<milliseconds>{0ms, 360ms}));
}

}  // namespace
}  // namespace lom
