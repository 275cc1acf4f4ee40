/*
 * Parses semantic versions and orders them. The parser cuts the text from the right, first the
 * build part and then the pre-release, until only the three core numbers remain, and checks each
 * piece before storing it. The comparison relies on those checks, since numeric pre-release
 * identifiers are kept as text without leading zeros.
 */
#include "semantic_version.hpp"

#include <algorithm>
#include <charconv>

namespace lom::updater {
namespace {

bool is_numeric(std::string_view id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_identifier_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// Empty text gives one empty part, which is how "1.0.0-" comes to be refused by valid_identifiers.
std::vector<std::string_view> split_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    auto dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

// "0" passes and "01" does not; a number too large for 64 bits makes from_chars report an error.
bool parse_number(std::string_view part, std::uint64_t& out) {
  if (!is_numeric(part) || (part.size() > 1 && part[0] == '0')) return false;
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
  return ec == std::errc{} && end == part.data() + part.size();
}

bool valid_identifiers(std::string_view text, bool numbers_without_leading_zero) {
  for (auto id : split_dots(text)) {
    if (id.empty() || !std::all_of(id.begin(), id.end(), is_identifier_char)) return false;
    if (numbers_without_leading_zero && is_numeric(id) && id.size() > 1 && id[0] == '0') return false;
  }
  return true;
}

// Numbers are compared without converting them, so their length has no limit: "9" is below "10"
// because it is shorter. A numeric identifier sorts before one with letters.
std::strong_ordering compare_identifier(const std::string& a, const std::string& b) {
  bool a_num = is_numeric(a), b_num = is_numeric(b);
  if (a_num && b_num) {
    // Equal-length digit strings compare as text; no leading zeros, so longer is larger.
    if (a.size() != b.size()) return a.size() <=> b.size();
    return a.compare(b) <=> 0;
  }
  if (a_num != b_num) return a_num ? std::strong_ordering::less : std::strong_ordering::greater;
  return a.compare(b) <=> 0;
}

}  // namespace

std::strong_ordering SemanticVersion::operator<=>(const SemanticVersion& other) const {
  if (auto c = major <=> other.major; c != 0) return c;
  if (auto c = minor <=> other.minor; c != 0) return c;
  if (auto c = patch <=> other.patch; c != 0) return c;
  // A release is greater than any of its pre-releases.
  if (pre_release.empty() || other.pre_release.empty()) return other.pre_release.size() <=> pre_release.size();
  // Both sides have a pre-release here. The first differing identifier decides; if the shared ones
  // are equal, the longer list is greater, so "alpha" is below "alpha.1".
  std::size_t n = std::min(pre_release.size(), other.pre_release.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (auto c = compare_identifier(pre_release[i], other.pre_release[i]); c != 0) return c;
  }
  return pre_release.size() <=> other.pre_release.size();
}

std::expected<SemanticVersion, std::string> parse_semantic_version(std::string_view text) {
  auto invalid = [&] { return std::unexpected("invalid semantic version `" + std::string(text) + "`"); };
  std::string_view rest = text;
  if (!rest.empty() && rest[0] == 'v') rest.remove_prefix(1);

  SemanticVersion version;
  // The build part must go first, as it may itself hold a hyphen: in "1.0.0+a-b" there is no
  // pre-release.
  if (auto plus = rest.find('+'); plus != std::string_view::npos) {
    auto build = rest.substr(plus + 1);
    if (!valid_identifiers(build, false)) return invalid();
    version.build = std::string(build);
    rest = rest.substr(0, plus);
  }
  // Only the first hyphen separates; "1.0.0-a-b" has the single identifier "a-b".
  if (auto dash = rest.find('-'); dash != std::string_view::npos) {
    auto pre = rest.substr(dash + 1);
    if (!valid_identifiers(pre, true)) return invalid();
    for (auto id : split_dots(pre)) version.pre_release.emplace_back(id);
    rest = rest.substr(0, dash);
  }
  auto core = split_dots(rest);
  if (core.size() != 3 || !parse_number(core[0], version.major) || !parse_number(core[1], version.minor) ||
      !parse_number(core[2], version.patch)) {
    return invalid();
  }
  return version;
}

}  // namespace lom::updater
