#include "opened_document.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>

namespace lom::shell {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percent_decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = hex_value(text[i + 1]), low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

constexpr std::size_t kMaxNameBytes = 200;

}  // namespace

std::optional<std::string> opened_document_name(std::string_view fragment) {
  std::string decoded = percent_decoded(fragment);
  std::string name;
  for (unsigned char c : decoded) {
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') continue;
    name += static_cast<char>(c);
  }
  auto first = name.find_first_not_of(". ");
  if (first == std::string::npos) return std::nullopt;
  name.erase(0, first);
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  if (name.size() > kMaxNameBytes) {
    // Keep the extension, cut the stem (at a UTF-8 boundary).
    auto dot = name.rfind('.');
    std::string ext = dot != std::string::npos && name.size() - dot <= 10 ? name.substr(dot) : "";
    std::size_t keep = kMaxNameBytes - ext.size();
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    name = name.substr(0, keep) + ext;
  }
  if (name.empty()) return std::nullopt;
  return name;
}

bool viewer_may_open(std::string_view name) {
  static constexpr std::array<std::string_view, 7> kExtensions{".pdf", ".png", ".jpg", ".jpeg", ".gif", ".webp", ".bmp"};
  const std::string low = lower(name);
  return std::ranges::any_of(kExtensions, [&](std::string_view ext) {
    return low.size() > ext.size() && low.ends_with(ext);
  });
}

std::filesystem::path free_path_in(const std::filesystem::path& folder, const std::string& name) {
  std::error_code error;
  auto candidate = folder / name;
  if (!std::filesystem::exists(candidate, error)) return candidate;
  const auto dot = name.rfind('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  const std::string ext = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
  for (int n = 2; n < 10000; ++n) {
    candidate = folder / (stem + " (" + std::to_string(n) + ")" + ext);
    if (!std::filesystem::exists(candidate, error)) break;
  }
  return candidate;  // the save refuses to overwrite what it names
}

}  // namespace lom::shell
