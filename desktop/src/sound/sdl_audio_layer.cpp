// The audio layer over SDL2: one SDL device per output, mixed by our own
// callback from the sinks' queues. On Windows SDL's default is shared-mode WASAPI.
#include <SDL.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

#include "audio_layer.hpp"
#include "mp3_decoder.hpp"
#include "playable_source.hpp"

namespace lom::audio {
namespace {

// The output runs at the alarm sound's own rate; SDL converts for the device.
constexpr int OUTPUT_RATE = 48'000;
constexpr int OUTPUT_CHANNELS = 2;

// SDL's subsystem start and device opening are not thread-safe, and an ending
// worker may close its output while a new one opens.
std::mutex& sdl_mutex() {
  static std::mutex mutex;
  return mutex;
}

struct SinkQueue {
  std::deque<std::unique_ptr<PlayableSource>> sources;
};

// What the device's callback reads; shared by the output and its sinks.
struct Mixer {
  std::mutex mutex;
  std::vector<std::shared_ptr<SinkQueue>> sinks;

  void render(float* out, std::size_t frames) {
    std::fill(out, out + frames * OUTPUT_CHANNELS, 0.0f);
    std::lock_guard lock(mutex);
    for (auto& sink : sinks) {
      std::size_t done = 0;
      while (done < frames && !sink->sources.empty()) {
        const std::size_t wanted = frames - done;
        const std::size_t produced = sink->sources.front()->mix_into(out + done * OUTPUT_CHANNELS, wanted, OUTPUT_RATE);
        done += produced;
        if (produced < wanted) sink->sources.pop_front();
      }
    }
    for (std::size_t i = 0; i < frames * OUTPUT_CHANNELS; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
};

class SdlSink final : public Sink {
 public:
  explicit SdlSink(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)), queue_(std::make_shared<SinkQueue>()) {
    std::lock_guard lock(mixer_->mutex);
    mixer_->sinks.push_back(queue_);
  }
  ~SdlSink() override {
    std::lock_guard lock(mixer_->mutex);
    std::erase(mixer_->sinks, queue_);
  }
  void append(std::unique_ptr<Source> source) override {
    auto* playable = dynamic_cast<PlayableSource*>(source.get());
    if (playable == nullptr) return;
    source.release();
    std::lock_guard lock(mixer_->mutex);
    queue_->sources.emplace_back(playable);
  }
  bool empty() const override {
    std::lock_guard lock(mixer_->mutex);
    return queue_->sources.empty();
  }
  void stop() override {
    std::deque<std::unique_ptr<PlayableSource>> dropped;
    {
      std::lock_guard lock(mixer_->mutex);
      dropped.swap(queue_->sources);
    }
  }

 private:
  std::shared_ptr<Mixer> mixer_;
  std::shared_ptr<SinkQueue> queue_;
};

class SdlOutput final : public Output {
 public:
  SdlOutput(SDL_AudioDeviceID device, std::shared_ptr<Mixer> mixer) : device_(device), mixer_(std::move(mixer)) {}
  ~SdlOutput() override {
    std::lock_guard lock(sdl_mutex());
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  std::expected<std::unique_ptr<Sink>, std::string> create_sink() override { return std::make_unique<SdlSink>(mixer_); }

 private:
  SDL_AudioDeviceID device_;
  std::shared_ptr<Mixer> mixer_;
};

void render_callback(void* userdata, Uint8* stream, int length) {
  auto* mixer = static_cast<Mixer*>(userdata);
  mixer->render(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / (sizeof(float) * OUTPUT_CHANNELS));
}

class SdlAudioLayer final : public AudioLayer {
 public:
  std::expected<std::unique_ptr<Output>, std::string> open_default_output() override {
    std::lock_guard lock(sdl_mutex());
    // SDL's start also starts its event subsystem, which would otherwise take
    // over SIGINT and SIGTERM from the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "LOM");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::unexpected(std::string(SDL_GetError()));
    auto mixer = std::make_shared<Mixer>();
    SDL_AudioSpec wanted{};
    wanted.freq = OUTPUT_RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = OUTPUT_CHANNELS;
    wanted.samples = 1024;
    wanted.callback = render_callback;
    wanted.userdata = mixer.get();
    SDL_AudioSpec obtained{};
    // No allowed changes: SDL converts our format for whatever the device wants.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
      std::string error = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return std::unexpected(std::move(error));
    }
    SDL_PauseAudioDevice(device, 0);
    return std::make_unique<SdlOutput>(device, std::move(mixer));
  }

  std::expected<std::unique_ptr<Source>, std::string> decode_mp3(std::span<const std::uint8_t> bytes) override {
    auto pcm = decode_mp3_pcm(bytes);
    if (!pcm) return std::unexpected(std::move(pcm.error()));
    return std::unique_ptr<Source>(std::move(*pcm));
  }

  std::unique_ptr<Source> silence(int channels, int sample_rate) override {
    return std::make_unique<SilenceSource>(channels, sample_rate);
  }
};

}  // namespace

AudioLayer& sdl_audio_layer() {
  static SdlAudioLayer layer;
  return layer;
}

}  // namespace lom::audio
