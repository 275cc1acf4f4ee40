// The alarm sound compiled into the program: the web client's very file, a
// well-formed MP3 that decodes to about 1.3 s of 48 kHz audio.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "alarm_worker.hpp"
#include "mp3_decoder.hpp"

namespace lom {
namespace {

// A file that cannot be opened yields an empty vector rather than an error, so callers must check
// for emptiness themselves.
std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AlarmSound, IsTheSameFileTheWebClientPlays) {
  const auto desktop = read_file(LOM_SOURCE_ROOT "/desktop/src/sound/moneysound.mp3");
  const auto web = read_file(LOM_SOURCE_ROOT "/public/sounds/moneysound.mp3");
  // Two unreadable files would both come back empty and compare equal, so that case is ruled out
  // first.
  ASSERT_FALSE(desktop.empty());
  EXPECT_EQ(desktop, web);
  // The form with both end iterators also compares the lengths, so a shorter or longer array fails
  // instead of being read past its end.
  EXPECT_TRUE(std::equal(ALARM_SOUND.begin(), ALARM_SOUND.end(), desktop.begin(), desktop.end()));
}

TEST(AlarmSound, Is55JointStereoFramesAt48kHzAnd160kbitBehindA4096ByteId3v22Tag) {
  ASSERT_EQ(ALARM_SOUND.size(), 30'496u);
  const auto* b = ALARM_SOUND.data();
  EXPECT_EQ(std::string(b, b + 3), "ID3");
  EXPECT_EQ(b[3], 2);  // ID3v2.2
  // The size is stored in four 7-bit groups and leaves out the 10-byte header: 31 * 128 + 118 =
  // 4086, plus 10 gives 4096.
  const std::size_t tag_size = 10 + ((b[6] << 21) | (b[7] << 14) | (b[8] << 7) | b[9]);
  ASSERT_EQ(tag_size, 4096u);
  std::size_t frames = 0;
  // At 160 kbit/s and 48 kHz a frame takes 144 * 160000 / 48000 = 480 bytes, and 4096 + 55 * 480 =
  // 30496 ends exactly at the array's end.
  for (std::size_t at = tag_size; at < ALARM_SOUND.size(); at += 480, ++frames) {
    ASSERT_LE(at + 4, ALARM_SOUND.size());
    EXPECT_EQ(b[at], 0xFF) << "frame " << frames;
    EXPECT_EQ(b[at + 1] & 0xFE, 0xFA) << "MPEG-1 Layer III, frame " << frames;
    EXPECT_EQ(b[at + 2] >> 4, 0b1010) << "160 kbit/s, frame " << frames;
    EXPECT_EQ((b[at + 2] >> 2) & 0b11, 0b01) << "48 kHz, frame " << frames;
    EXPECT_EQ(b[at + 3] >> 6, 0b01) << "joint stereo, frame " << frames;
  }
  EXPECT_EQ(frames, 55u);
}

TEST(AlarmSound, DecodesToAboutOnePointThreeSecondsOfAudibleStereo) {
  auto pcm = audio::decode_mp3_pcm(ALARM_SOUND);
  ASSERT_TRUE(pcm) << pcm.error();
  EXPECT_EQ((*pcm)->sample_rate(), 48'000);
  const double seconds = static_cast<double>((*pcm)->frame_count()) / 48'000;
  EXPECT_GT(seconds, 1.2);
  // 55 frames of 1152 samples last 1.32 s at 48 kHz; the bounds leave room for a decoder that
  // trims a little.
  EXPECT_LT(seconds, 1.4);
  std::vector<float> out((*pcm)->frame_count() * 2, 0.0f);
  ASSERT_EQ((*pcm)->mix_into(out.data(), (*pcm)->frame_count(), 48'000), (*pcm)->frame_count());
  const float peak = *std::max_element(out.begin(), out.end());
  EXPECT_GT(peak, 0.2f);
  EXPECT_LE(peak, 1.0f);
}

TEST(AlarmSound, DamagedDataIsRefusedNotPlayed) {
  // The repeated byte 0x55 contains no 0xFF, so no frame sync can be found.
  const std::vector<std::uint8_t> noise(2000, 0x55);
  EXPECT_FALSE(audio::decode_mp3_pcm(noise));
}

}  // namespace
}  // namespace lom
