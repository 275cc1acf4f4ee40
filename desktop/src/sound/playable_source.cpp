/*
 * Resamples decoded PCM into the mix, keeping a fractional position between calls so consecutive
 * buffers join without a gap.
 */
#include "playable_source.hpp"

namespace lom::audio {

std::size_t PcmSource::mix_into(float* out, std::size_t frames, int output_rate) {
  const std::size_t total = frame_count();
  // Source frames per output frame: 24000 Hz into 48000 gives 0.5, so position 2.5 blends frames 2
  // and 3 equally.
  const double step = static_cast<double>(sample_rate_) / output_rate;
  std::size_t produced = 0;
  // Linear interpolation between neighbouring frames; the last frame holds.
  while (produced < frames && position_ < static_cast<double>(total)) {
    const auto index = static_cast<std::size_t>(position_);
    const double fraction = position_ - static_cast<double>(index);
    const std::size_t next = index + 1 < total ? index + 1 : index;
    for (int channel = 0; channel < 2; ++channel) {
      const float a = samples_[index * 2 + channel];
      const float b = samples_[next * 2 + channel];
      out[produced * 2 + channel] += static_cast<float>(a + (b - a) * fraction);
    }
    ++produced;
    position_ += step;
  }
  return produced;
}

}  // namespace lom::audio
