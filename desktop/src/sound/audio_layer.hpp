#pragma once
// The little the alarm worker needs of an audio system: the default output,
// sinks that play queued sources one after another, MP3 decoding from memory
// and endless silence. Backed by SDL2 and libmpg123; tests use a fake.
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>

namespace lom::audio {

// Something to play. Opaque to the worker.
class Source {
 public:
  virtual ~Source() = default;
};

// A queue of sources on one output, at volume 1.0 and speed 1.0. Destroying a
// sink silences it.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void append(std::unique_ptr<Source> source) = 0;
  // True when every appended source has finished.
  virtual bool empty() const = 0;
  // Falls silent at once and drops the queued sources.
  virtual void stop() = 0;
};

// An open output device. Destroying it closes the device; its sinks must be
// destroyed first.
class Output {
 public:
  virtual ~Output() = default;
  virtual std::expected<std::unique_ptr<Sink>, std::string> create_sink() = 0;
};

class AudioLayer {
 public:
  virtual ~AudioLayer() = default;
  virtual std::expected<std::unique_ptr<Output>, std::string> open_default_output() = 0;
  virtual std::expected<std::unique_ptr<Source>, std::string> decode_mp3(std::span<const std::uint8_t> bytes) = 0;
  virtual std::unique_ptr<Source> silence(int channels, int sample_rate) = 0;
};

// SDL2 output (shared-mode WASAPI on Windows) with libmpg123 decoding.
AudioLayer& sdl_audio_layer();

}  // namespace lom::audio
