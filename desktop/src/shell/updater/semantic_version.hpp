#pragma once
// Semantic versions (major.minor.patch[-pre.release][+build]) and their precedence.
#include <compare>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace lom::updater {

struct SemanticVersion {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::vector<std::string> pre_release;  // dot-separated identifiers, empty for a release
  std::string build;                     // ignored by precedence

  // Precedence: build metadata does not count; a pre-release sorts before its release.
  std::strong_ordering operator<=>(const SemanticVersion& other) const;
  bool operator==(const SemanticVersion& other) const { return (*this <=> other) == 0; }
};

// Parses the text strictly (no leading zeros in numbers, no empty identifiers).
// A leading "v" is tolerated, as release manifests often write one.
std::expected<SemanticVersion, std::string> parse_semantic_version(std::string_view text);

}  // namespace lom::updater
