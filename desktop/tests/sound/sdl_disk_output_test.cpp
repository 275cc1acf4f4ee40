// The real worker on SDL's disk audio driver, which writes what the output
// plays to a file: ringing must come out as sound, armed as silence.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "alarm_worker.hpp"

namespace lom {
namespace {

using namespace std::chrono_literals;

// Plays for `duration` with the playing flag as given; answers the samples written.
std::vector<float> record_worker(bool playing, std::chrono::milliseconds duration, const std::string& name) {
  // The test's name and the process id keep recordings of different tests and parallel runs apart.
  const auto file =
      std::filesystem::temp_directory_path() / ("lom-alarm-" + name + "-" + std::to_string(getpid()) + ".raw");
  // Both variables are set before the worker thread starts, since it opens the output and changing
  // the environment beside a running thread is not safe.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  auto stop = std::make_shared<std::atomic<bool>>(false);
  auto playing_flag = std::make_shared<std::atomic<bool>>(playing);
  std::thread worker([&] { alarm_worker(stop, playing_flag, audio::sdl_audio_layer(), steady_alarm_clock()); });
  std::this_thread::sleep_for(duration);
  stop->store(true);
  // The file is read only after the worker has ended, so nothing is still being written to it.
  worker.join();
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::filesystem::remove(file);
  // The division drops a cut-off last sample: 10 bytes give 2 floats, and only 8 bytes are copied.
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

TEST(AlarmOnDiskAudio, RingingPlaysTheSound) {
  const auto samples = record_worker(true, 1200ms, "ringing");
  // By the message's measure a second is 96,000 samples, so 1200 ms could give about 115,200; the
  // lower bound leaves time for the output to open. It also keeps the lines below from working on
  // an empty recording.
  ASSERT_GT(samples.size(), 48'000u) << "less than half a second was written";
  const auto audible = std::count_if(samples.begin(), samples.end(), [](float s) { return std::abs(s) > 0.01f; });
  EXPECT_GT(static_cast<double>(audible) / samples.size(), 0.3);
  EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 0.2f);
}

TEST(AlarmOnDiskAudio, ArmedKeepsTheOutputRunningInSilence) {
  const auto samples = record_worker(false, 600ms, "armed");
  // Needed because `all_of` is true for an empty range, so an output that never ran would pass as
  // silence.
  ASSERT_GT(samples.size(), 0u) << "the output did not run";
  EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float s) { return s == 0.0f; }));
}

TEST(AlarmOnDiskAudio, ProgramStillEndsOnInterruptAndTerminateWhileTheOutputIsOpen) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  // Held in a variable so that the output is still open while the handlers are read.
  auto output = audio::sdl_audio_layer().open_default_output();
  ASSERT_TRUE(output) << output.error();
  for (int signal_number : {SIGINT, SIGTERM}) {
    struct sigaction action {};
    // With a null new action this only reads the current handler and changes nothing.
    sigaction(signal_number, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_DFL) << "the audio layer took over signal " << signal_number;
  }
}

}  // namespace
}  // namespace lom
