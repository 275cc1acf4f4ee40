#pragma once
// The sources that the SDL output mixes: stereo float frames, resampled to the
// output's rate on the fly.
#include <cstddef>
#include <vector>

#include "audio_layer.hpp"

namespace lom::audio {

class PlayableSource : public Source {
 public:
  // Adds up to `frames` stereo frames at `output_rate` into `out` (interleaved
  // left, right); answers how many it produced, fewer only once it has ended.
  virtual std::size_t mix_into(float* out, std::size_t frames, int output_rate) = 0;
};

// Decoded PCM held in memory, played once from its beginning.
class PcmSource final : public PlayableSource {
 public:
  PcmSource(std::vector<float> stereo_frames, int sample_rate)
      : samples_(std::move(stereo_frames)), sample_rate_(sample_rate) {}
  std::size_t mix_into(float* out, std::size_t frames, int output_rate) override;
  std::size_t frame_count() const { return samples_.size() / 2; }
  int sample_rate() const { return sample_rate_; }

 private:
  std::vector<float> samples_;
  int sample_rate_;
  double position_ = 0;  // in source frames
};

// Endless silence with a nominal channel count and rate; contributes nothing to the mix.
class SilenceSource final : public PlayableSource {
 public:
  SilenceSource(int channels, int sample_rate) : channels_(channels), sample_rate_(sample_rate) {}
  std::size_t mix_into(float*, std::size_t frames, int) override { return frames; }
  int channels() const { return channels_; }
  int sample_rate() const { return sample_rate_; }

 private:
  int channels_;
  int sample_rate_;
};

}  // namespace lom::audio
