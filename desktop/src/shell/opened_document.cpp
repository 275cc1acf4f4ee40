#include "opened_document.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>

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

// Under the 255 bytes a file name may take, with room for a partial-file suffix;
// a numbered copy ("name (2).pdf") is cut to it as well.
constexpr std::size_t kMaxNameBytes = 200;
// What a cut keeps whole at the end of a name: a short tail after its last dot.
// A longer tail is no extension, only more of the name, and gives way as the rest does.
constexpr std::size_t kMaxExtensionBytes = 10;

std::size_t extension_start(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || name.size() - dot > kMaxExtensionBytes) return name.size();
  return dot;
}

// The first `keep` bytes of `text`, never half a letter.
std::string utf8_prefix(std::string_view text, std::size_t keep) {
  if (keep >= text.size()) return std::string(text);
  while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  return std::string(text.substr(0, keep));
}

// One character of UTF-8 text: its code point and its length in bytes, or
// nullopt for a byte that starts no valid character.
struct Decoded {
  char32_t code;
  std::size_t size;
};
std::optional<Decoded> decode_at(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return Decoded{lead, 1};
  const std::size_t size = lead >= 0xC2 && lead <= 0xDF   ? 2
                           : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                          : 0;
  if (size == 0 || i + size > text.size()) return std::nullopt;
  char32_t code = lead & (0x7F >> size);
  for (std::size_t k = 1; k < size; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and beyond U+10FFFF are no characters.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[size] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return std::nullopt;
  return Decoded{code, size};
}

// Unicode's default-ignorable code points: shown as nothing, so inside a name
// they hide what it holds ("CON\u200B.pdf", "a\u3164b.pdf").
bool default_ignorable(char32_t c) {
  return c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 ||
         (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 ||
         (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) ||
         (c >= 0xE0000 && c <= 0xE0FFF);
}

// What a name never keeps: controls (C0, DEL, C1), the line and paragraph
// separators and the default-ignorable code points (among them the
// bidirectional controls that would show "fdp.exe" as "exe.pdf" and the
// zero-width characters).
bool dropped(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || default_ignorable(c); }

// Dots that only look like one ("factura.pdf\u2024html"): a "." for whoever
// reads the name's extension, so they are one in the saved name too.
bool looks_like_a_dot(char32_t c) { return c == 0x2024 || c == 0xFE52 || c == 0xFF0E; }

// Characters that show as a blank: the space separators and the braille blank.
// A run of them is one space in a name, so that no run of blanks pushes the
// real extension out of sight ("factura.pdf" + 40 blanks + ".exe").
bool blank(char32_t c) {
  return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0x2800;
}

// Characters Windows refuses in a file name; the same names on every system,
// so that a file saved here can be copied there.
bool refused_by_windows(char32_t c) {
  return c == '<' || c == '>' || c == ':' || c == '"' || c == '|' || c == '?' || c == '*';
}

// Windows opens a device for these names, with any extension ("CON.pdf",
// "com1 .txt"): the file would never be written.
bool device_name(std::string_view name) {
  std::string stem = lower(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  static constexpr std::array<std::string_view, 6> kPlain{"con", "prn", "aux", "nul", "conin$", "conout$"};
  if (std::ranges::find(kPlain, stem) != kPlain.end()) return true;
  if (!stem.starts_with("com") && !stem.starts_with("lpt")) return false;
  const std::string_view digit = std::string_view(stem).substr(3);
  return (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') || digit == "\xc2\xb9" || digit == "\xc2\xb2" ||
         digit == "\xc2\xb3";
}

}  // namespace

std::optional<std::string> clean_file_name(std::string_view raw) {
  std::string name;
  for (std::size_t i = 0; i < raw.size();) {
    const auto decoded = decode_at(raw, i);
    if (!decoded) {
      ++i;  // not text: no name holds it
      continue;
    }
    const char32_t c = decoded->code;
    if (blank(c)) {
      if (name.empty() || name.back() != ' ') name += ' ';
    } else if (refused_by_windows(c)) name += '_';
    else if (looks_like_a_dot(c)) name += '.';
    else if (!dropped(c) && c != '/' && c != '\\') name.append(raw.substr(i, decoded->size));
    i += decoded->size;
  }
  auto first = name.find_first_not_of(". ");
  if (first == std::string::npos) return std::nullopt;
  name.erase(0, first);
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  if (device_name(name)) name.insert(0, "_");
  if (name.size() > kMaxNameBytes) {
    // Keep the extension, cut the stem (at a UTF-8 boundary).
    const std::size_t dot = extension_start(name);
    const std::string ext = name.substr(dot);
    name = utf8_prefix(std::string_view(name).substr(0, dot), kMaxNameBytes - ext.size()) + ext;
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
  const std::size_t dot = extension_start(name);
  const std::string ext = name.substr(dot);
  const std::string number = " (" + std::to_string(n) + ")";
  // The copy's name stays within the limit too: the stem gives way (at a UTF-8
  // boundary); the extension and the number are short enough to leave it room.
  return utf8_prefix(std::string_view(name).substr(0, dot), kMaxNameBytes - number.size() - ext.size()) + number + ext;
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

void RequestedSaves::requested(std::string_view source, Clock::time_point now) {
  waiting_.push_back({std::string(without_fragment(source)), now});
  last_change_ = now;
}

std::vector<std::string> RequestedSaves::started(std::string_view source, Clock::time_point now) {
  last_change_ = now;
  const auto it = std::ranges::find(waiting_, without_fragment(source), &Waiting::source);
  if (it == waiting_.end()) return {};
  std::vector<std::string> lost;
  for (auto earlier = waiting_.begin(); earlier != it; ++earlier) lost.push_back(std::move(earlier->source));
  waiting_.erase(waiting_.begin(), it + 1);
  return lost;
}

RequestedSaves::Settled RequestedSaves::settle(Clock::time_point now) {
  if (waiting_.empty() || now - last_change_ < settle_) return {{}, now};
  Settled settled{{}, waiting_.front().asked};
  for (auto& waiting : waiting_) settled.lost.push_back(std::move(waiting.source));
  waiting_.clear();
  return settled;
}

std::optional<RequestedSaves::Clock::time_point> RequestedSaves::settle_due() const {
  if (waiting_.empty()) return std::nullopt;
  return last_change_ + settle_;
}

std::vector<std::string> RequestedSaves::forget() {
  std::vector<std::string> lost;
  for (auto& waiting : waiting_) lost.push_back(std::move(waiting.source));
  waiting_.clear();
  return lost;
}

std::string_view without_fragment(std::string_view address) { return address.substr(0, address.find('#')); }

bool FailureNotice::tell(Clock::time_point now) {
  const bool first = !last_ || now - *last_ >= quiet_;
  last_ = now;
  return first;
}

bool FailureNotice::tell_since(Clock::time_point since, Clock::time_point now) {
  const bool first = !last_ || *last_ < since;
  last_ = now;
  return first;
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
