#pragma once
// Decodes a whole MP3 held in memory into stereo float PCM with libmpg123.
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>

#include "playable_source.hpp"

namespace lom::audio {

std::expected<std::unique_ptr<PcmSource>, std::string> decode_mp3_pcm(std::span<const std::uint8_t> bytes);

}  // namespace lom::audio
