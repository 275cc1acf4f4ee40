/*
 * Chooses the Content-Type of a file from its first bytes and, failing that, from the path it was
 * asked for under. Detection runs from fixed prefixes through container formats, whose mark sits
 * at an offset, to the looser tests for MP3, XML and HTML, and the first match wins. The helpers
 * check the length before they read, so short or empty input simply does not match.
 */
#include "assets/mime_type.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace lom {
namespace {

// The cast matters where char is signed: the magic byte 0x89 would otherwise be negative and never
// equal the file's 137.
bool starts_with(std::span<const std::uint8_t> b, std::string_view magic, std::size_t at = 0) {
  if (b.size() < at + magic.size()) return false;
  return std::equal(magic.begin(), magic.end(), b.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char m, std::uint8_t c) { return static_cast<std::uint8_t>(m) == c; });
}

// Only the file's byte is folded to upper case, so a tag must be given in upper case to match.
bool starts_with_ci(std::span<const std::uint8_t> b, std::size_t at, std::string_view tag) {
  if (b.size() < at + tag.size()) return false;
  for (std::size_t i = 0; i < tag.size(); ++i) {
    if (std::toupper(b[at + i]) != static_cast<unsigned char>(tag[i])) return false;
  }
  return true;
}

// Gives b.size() when nothing but white space is left; the callers' length checks then fail.
std::size_t skip_white_space(std::span<const std::uint8_t> b, std::size_t at) {
  while (at < b.size() && (b[at] == ' ' || b[at] == '\t' || b[at] == '\n' || b[at] == '\r' || b[at] == '\f'))
    ++at;
  return at;
}

bool is_html(std::span<const std::uint8_t> b) {
  static constexpr std::array<std::string_view, 17> tags = {
      "<!DOCTYPE HTML", "<HTML", "<HEAD", "<SCRIPT", "<IFRAME", "<H1", "<DIV", "<FONT", "<TABLE",
      "<A", "<STYLE", "<TITLE", "<B", "<BODY", "<BR", "<P", "<!--"};
  const std::size_t at = skip_white_space(b, 0);
  for (auto tag : tags) {
    // A tag that matches but is not properly ended does not stop the search: "<BODY>" fails at
    // "<B", because "O" follows, and is accepted at "<BODY".
    if (!starts_with_ci(b, at, tag)) continue;
    if (tag == "<!--") return true;
    // A tag name ends with a space or ">", so "<Bxyz" is not "<B".
    const std::size_t end = at + tag.size();
    if (end < b.size() && (b[end] == ' ' || b[end] == '>')) return true;
  }
  return false;
}

bool is_xml(std::span<const std::uint8_t> b) {
  std::size_t at = 0;
  if (starts_with(b, "\xEF\xBB\xBF")) at = 3;
  at = skip_white_space(b, at);
  return starts_with(b, "<?xml", at);
}

bool is_mp3(std::span<const std::uint8_t> b) {
  // The second byte 0xFB passes: 0xFB & 0xE0 is 0xE0, the last three sync bits, and 0xFB & 0x06 is
  // 0x02, layer III.
  if (starts_with(b, "ID3")) return true;
  // A bare MPEG audio frame header: 11 sync bits, layer III.
  return b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && (b[1] & 0x06) == 0x02;
}

}  // namespace

std::optional<std::string> detect_mime_by_magic(std::span<const std::uint8_t> b) {
  // Magics holding a zero byte need their length spelled out, since a plain literal would end at
  // the first zero. "\x7F" and "\x00" are split from the letters after them because "E" and "a"
  // would be read as further hexadecimal digits.
  static const std::array<std::pair<std::string_view, std::string_view>, 22> prefixes = {{
      {"\x89PNG\r\n\x1A\n", "image/png"},
      {"\xFF\xD8\xFF", "image/jpeg"},
      {"GIF87a", "image/gif"},
      {"GIF89a", "image/gif"},
      {"BM", "image/bmp"},
      {std::string_view("\x00\x00\x01\x00", 4), "image/vnd.microsoft.icon"},
      {std::string_view("\x00\x01\x00\x00\x00", 5), "application/font-sfnt"},
      {"OTTO", "application/font-sfnt"},
      {"wOFF", "application/font-woff"},
      {"wOF2", "application/font-woff"},
      {"%PDF", "application/pdf"},
      {std::string_view("PK\x03\x04", 4), "application/zip"},
      {std::string_view("\x1F\x8B", 2), "application/gzip"},
      {"OggS", "audio/ogg"},
      {"fLaC", "audio/x-flac"},
      {std::string_view("\x1A\x45\xDF\xA3", 4), "video/webm"},
      {"\x7F" "ELF", "application/x-executable"},
      {"MZ", "application/vnd.microsoft.portable-executable"},
      {"7z\xBC\xAF\x27\x1C", "application/x-7z-compressed"},
      {"Rar!\x1A\x07", "application/vnd.rar"},
      {"wasm", "application/wasm"},
      {std::string_view("\x00" "asm", 4), "application/wasm"},
  }};
  for (const auto& [magic, type] : prefixes) {
    if (starts_with(b, magic)) return std::string(type);
  }
  // RIFF is a shared container: four bytes of size follow the tag, and the format's name starts at
  // offset 8.
  if (starts_with(b, "RIFF") && starts_with(b, "WEBP", 8)) return "image/webp";
  if (starts_with(b, "RIFF") && starts_with(b, "WAVE", 8)) return "audio/x-wav";
  if (starts_with(b, "ftyp", 4)) return "video/mp4";
  if (is_mp3(b)) return "audio/mpeg";
  if (is_xml(b)) return "text/xml";
  if (is_html(b)) return "text/html";
  return std::nullopt;
}

std::string mime_type_for(std::span<const std::uint8_t> bytes, std::string_view path) {
  // An SVG that opens with an XML declaration would be detected as text/xml, so its extension
  // decides instead.
  if (!path.ends_with(".svg")) {
    if (auto detected = detect_mime_by_magic(bytes); detected && *detected != "text/plain") return *detected;
  }
  static const std::array<std::pair<std::string_view, std::string_view>, 16> by_extension = {{
      {"js", "text/javascript"},        {"mjs", "text/javascript"},
      {"css", "text/css"},              {"less", "text/css"},
      {"sass", "text/css"},             {"styl", "text/css"},
      {"csv", "text/csv"},              {"html", "text/html"},
      {"ico", "image/vnd.microsoft.icon"}, {"json", "application/json"},
      {"jsonld", "application/ld+json"},   {"mp4", "video/mp4"},
      {"bin", "application/octet-stream"}, {"rtf", "application/rtf"},
      {"svg", "image/svg+xml"},         {"txt", "text/plain"},
  }};
  // Without a dot the whole path is compared, so "start" matches no extension and ends as
  // text/html, which suits a page asked for by its route. The comparison is case-sensitive.
  const auto dot = path.rfind('.');
  const std::string_view extension = dot == std::string_view::npos ? path : path.substr(dot + 1);
  for (const auto& [ext, type] : by_extension) {
    if (ext == extension) return std::string(type);
  }
  return "text/html";
}

}  // namespace lom
