// The icon files the installers and the Windows resources take: the right
// sizes in the right order, each a readable PNG.
#include <gtest/gtest.h>

#include <cstdint>

#include "context_fixture.hpp"
#include "png_rgba.hpp"

namespace lom {
namespace {

using testing::built_context;
using testing::read_text_file;

std::string icon_file(const std::string& name) {
  return read_text_file(std::string(LOM_DESKTOP_DIR) + "/icons/" + name);
}

std::span<const std::uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::uint32_t le(const std::string& data, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(data[at + i]);
  return value;
}

std::uint32_t be32(const std::string& data, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(data[at + i]);
  return value;
}

TEST(IconFiles, PngIconsHaveTheirNamedSizes) {
  struct Named {
    const char* name;
    std::uint32_t side;
  };
  for (Named icon : {Named{"32x32.png", 32}, Named{"128x128.png", 128}, Named{"128x128@2x.png", 256}}) {
    auto image = context_gen::decode_png_rgba(bytes_of(icon_file(icon.name)));
    ASSERT_TRUE(image) << icon.name << ": " << image.error();
    EXPECT_EQ(image->width, icon.side) << icon.name;
    EXPECT_EQ(image->height, icon.side) << icon.name;
  }
}

TEST(IconFiles, WindowIconHasThePixelsOfThe32PixelPng) {
  auto image = context_gen::decode_png_rgba(bytes_of(icon_file("32x32.png")));
  ASSERT_TRUE(image);
  const WindowIcon& icon = built_context().default_icon;
  EXPECT_TRUE(std::ranges::equal(image->pixels, icon.rgba));
}

TEST(IconFiles, WindowsIconHoldsSixPngImagesInResourceOrder) {
  std::string ico = icon_file("icon.ico");
  ASSERT_GE(ico.size(), 6u);
  EXPECT_EQ(le(ico, 0, 2), 0u);
  EXPECT_EQ(le(ico, 2, 2), 1u) << "type icon";
  ASSERT_EQ(le(ico, 4, 2), 6u);
  const std::uint32_t sides[] = {32, 16, 24, 48, 64, 256};
  for (std::size_t i = 0; i < 6; ++i) {
    std::size_t entry = 6 + 16 * i;
    std::uint32_t stored = static_cast<unsigned char>(ico[entry]);
    EXPECT_EQ(stored == 0 ? 256u : stored, sides[i]) << "entry " << i;
    EXPECT_EQ(le(ico, entry + 6, 2), 32u) << "bits per pixel, entry " << i;
    std::uint32_t length = le(ico, entry + 8, 4), offset = le(ico, entry + 12, 4);
    ASSERT_LE(std::size_t{offset} + length, ico.size());
    auto image = context_gen::decode_png_rgba(bytes_of(ico.substr(offset, length)));
    ASSERT_TRUE(image) << "entry " << i << ": " << image.error();
    EXPECT_EQ(image->width, sides[i]);
  }
}

TEST(IconFiles, AppleIconIsAWellFormedContainerOfPngs) {
  std::string icns = icon_file("icon.icns");
  ASSERT_GE(icns.size(), 8u);
  EXPECT_EQ(icns.substr(0, 4), "icns");
  EXPECT_EQ(be32(icns, 4), icns.size());
  std::size_t at = 8, entries = 0;
  while (at < icns.size()) {
    ASSERT_LE(at + 8, icns.size());
    std::uint32_t length = be32(icns, at + 4);
    ASSERT_GE(length, 8u);
    ASSERT_LE(at + length, icns.size());
    auto image = context_gen::decode_png_rgba(bytes_of(icns.substr(at + 8, length - 8)));
    EXPECT_TRUE(image) << icns.substr(at, 4);
    at += length;
    ++entries;
  }
  EXPECT_GE(entries, 4u);
}

TEST(IconFiles, NonPngInputIsRefused) {
  EXPECT_FALSE(context_gen::decode_png_rgba(bytes_of(std::string("GIF89a...."))));
  std::string truncated = icon_file("32x32.png");
  truncated.resize(truncated.size() / 2);
  EXPECT_FALSE(context_gen::decode_png_rgba(bytes_of(truncated)));
  std::string corrupt = icon_file("32x32.png");
  corrupt[40] ^= 0x55;  // inside the header or first data chunk: the checksum no longer holds
  EXPECT_FALSE(context_gen::decode_png_rgba(bytes_of(corrupt)));
}

}  // namespace
}  // namespace lom
