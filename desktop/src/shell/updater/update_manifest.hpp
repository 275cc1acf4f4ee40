#pragma once
// The update manifest that the release process publishes ("latest.json").
#include <expected>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform_target.hpp"
#include "semantic_version.hpp"

namespace lom::updater {

struct PlatformEntry {
  std::string url;
  std::string signature;  // Base64 of a minisign signature file
};

struct UpdateManifest {
  std::string version_text;
  SemanticVersion version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  std::map<std::string, PlatformEntry> platforms;
  std::set<std::string> malformed_platforms;  // entries without a `url` or `signature` string
  nlohmann::ordered_json raw;
};

// The manifest is not signed: a larger one is refused unread.
inline constexpr std::size_t kMaxManifestBytes = 1024 * 1024;
// What of the manifest's texts is handed to the page at most (a cut text ends in "…").
inline constexpr std::size_t kMaxPageNotesBytes = 64 * 1024;
inline constexpr std::size_t kMaxPageRawBytes = 128 * 1024;

std::expected<UpdateManifest, std::string> parse_update_manifest(std::string_view body);

// The text cut to at most `most` bytes of UTF-8 at a character's start, "…" included.
std::string cut_text(const std::string& text, std::size_t most);

// The entry for this build, or the updater's message naming the keys it looked for.
std::expected<PlatformEntry, std::string> select_platform(const UpdateManifest& manifest,
                                                          const PlatformTarget& target);

}  // namespace lom::updater
