/*
 * Feeds the whole MP3 to a libmpg123 handle, then drains it through a 64 KiB buffer into one
 * vector that becomes a PcmSource. Failures come back as text, and the handle's deleter runs on
 * every return.
 */
#include "mp3_decoder.hpp"

#include <mpg123.h>

#include <vector>

namespace lom::audio {
namespace {

struct HandleDeleter {
  void operator()(mpg123_handle* handle) const {
    mpg123_close(handle);
    mpg123_delete(handle);
  }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

std::string describe(mpg123_handle* handle, int code) {
  return handle != nullptr ? mpg123_strerror(handle) : mpg123_plain_strerror(code);
}

}  // namespace

std::expected<std::unique_ptr<PcmSource>, std::string> decode_mp3_pcm(std::span<const std::uint8_t> bytes) {
  int code = MPG123_OK;
  Handle handle(mpg123_new(nullptr, &code));
  if (!handle) return std::unexpected(describe(nullptr, code));
  // Forced stereo floats let the loop below treat the bytes as floats and PcmSource count two per
  // frame, even for a mono file.
  mpg123_param(handle.get(), MPG123_FLAGS, MPG123_FORCE_STEREO | MPG123_FORCE_FLOAT | MPG123_QUIET, 0);
  if (mpg123_open_feed(handle.get()) != MPG123_OK) return std::unexpected(describe(handle.get(), code));
  if (mpg123_feed(handle.get(), bytes.data(), bytes.size()) != MPG123_OK) {
    return std::unexpected(describe(handle.get(), code));
  }

  std::vector<float> samples;
  long rate = 0;
  std::vector<unsigned char> buffer(64 * 1024);
  for (;;) {
    size_t done = 0;
    code = mpg123_read(handle.get(), buffer.data(), buffer.size(), &done);
    // Samples are taken before the code is examined, because a read may deliver its last bytes
    // together with an end code.
    if (done > 0) {
      const auto* frames = reinterpret_cast<const float*>(buffer.data());
      samples.insert(samples.end(), frames, frames + done / sizeof(float));
    }
    // The only place rate is set; it would otherwise stay 0 and fail the final check.
    if (code == MPG123_NEW_FORMAT) {
      int channels = 0, encoding = 0;
      mpg123_getformat(handle.get(), &rate, &channels, &encoding);
      continue;
    }
    if (code == MPG123_OK) continue;
    // With all input already fed, needing more simply means the end.
    if (code == MPG123_NEED_MORE || code == MPG123_DONE) break;
    return std::unexpected(describe(handle.get(), code));
  }
  if (samples.empty() || rate <= 0) return std::unexpected(std::string("no audio frames in the MP3 data"));
  return std::make_unique<PcmSource>(std::move(samples), static_cast<int>(rate));
}

}  // namespace lom::audio
