#include "opened_document.hpp"

#include <algorithm>
#include <array>
#include <cctype>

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

// Room for " (9999)" and a partial-file suffix under the 255 bytes a file name may take.
constexpr std::size_t kMaxNameBytes = 200;

// The C1 controls (U+0080..U+009F) are two bytes in UTF-8: C2 80..C2 9F.
bool c1_control_at(std::string_view text, std::size_t i) {
  return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
         static_cast<unsigned char>(text[i + 1]) >= 0x80 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

}  // namespace

std::optional<std::string> clean_file_name(std::string_view raw) {
  std::string name;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') continue;
    if (c1_control_at(raw, i)) {
      ++i;
      continue;
    }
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
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  }
  if (name.empty() || name.front() == '.') return std::nullopt;
  return name;
}

std::optional<std::string> opened_document_name(std::string_view fragment) {
  return clean_file_name(percent_decoded(fragment));
}

bool viewer_may_open(std::string_view name) {
  static constexpr std::array<std::string_view, 7> kExtensions{".pdf", ".png", ".jpg", ".jpeg", ".gif", ".webp", ".bmp"};
  const std::string low = lower(name);
  return std::ranges::any_of(kExtensions, [&](std::string_view ext) {
    return low.size() > ext.size() && low.ends_with(ext);
  });
}

std::string numbered_name(const std::string& name, int n) {
  if (n < 2) return name;
  const auto dot = name.rfind('.');
  const bool has_ext = dot != std::string::npos && dot != 0;
  const std::string stem = has_ext ? name.substr(0, dot) : name;
  const std::string ext = has_ext ? name.substr(dot) : "";
  return stem + " (" + std::to_string(n) + ")" + ext;
}

std::filesystem::path downloads_folder(const BaseDirectories& dirs) {
  auto plain = [](const std::filesystem::path& path) {
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
  };
  const auto& named = dirs.downloads;
  if (!named.empty() && named.is_absolute() && plain(named) != plain(dirs.home) && plain(named) != "/") return named;
  return dirs.home / "Downloads";
}

DocumentOpenLimit::Decision DocumentOpenLimit::ask(Clock::time_point now) {
  while (!opened_.empty() && now - opened_.front() >= window_) opened_.pop_front();
  if (opened_.size() < max_opens_) {
    opened_.push_back(now);
    return {true, false};
  }
  const bool tell = !told_ || now - *told_ >= window_;
  if (tell) told_ = now;
  return {false, tell};
}

std::string save_failed_message(std::string_view name) {
  if (name.empty()) return "Fișierul nu a putut fi salvat.";
  return "Fișierul „" + std::string(name) + "” nu a putut fi salvat.";
}

std::string too_many_documents_message() {
  return "Prea multe documente deschise într-un timp scurt. Încearcă din nou peste un minut.";
}

std::string document_too_large_message(std::string_view name) {
  return "Documentul „" + std::string(name) + "” depășește " + std::to_string(kMaxOpenedDocumentBytes >> 20) +
         " MB și nu a fost deschis.";
}

}  // namespace lom::shell
