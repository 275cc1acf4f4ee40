/*
 * Turns the manifest's JSON into a checked structure and picks the package entry for a platform.
 * Parsing fails on a bad version or a missing platform table, but a bad single entry is only
 * remembered by its key. select_platform then reports that entry if the running build would have
 * used it. cut_text is a separate helper that shortens text to a byte limit.
 */
#include "update_manifest.hpp"

namespace lom::updater {
namespace {

const std::string kBadManifest = "Could not fetch a valid release JSON from the remote: ";

// The outer result tells a wrong type from success, the inner one whether there is text: a missing
// key and a null both count as absent.
std::expected<std::optional<std::string>, std::string> optional_text(const nlohmann::ordered_json& object,
                                                                     const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) return std::unexpected(kBadManifest + "`" + key + "` must be a string");
  return it->get<std::string>();
}

}  // namespace

// The limit counts bytes and includes the ellipsis, which takes three in UTF-8. With a limit of
// 10, seven bytes remain for text; if the cut would fall inside a character, it moves back to that
// character's start, so the result may be shorter but stays valid UTF-8.
std::string cut_text(const std::string& text, std::size_t most) {
  if (text.size() <= most) return text;
  static const std::string kEllipsis = "…";
  if (most < kEllipsis.size()) return {};
  std::size_t end = most - kEllipsis.size();
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end) + kEllipsis;
}

std::expected<UpdateManifest, std::string> parse_update_manifest(std::string_view body) {
  if (body.size() > kMaxManifestBytes) return std::unexpected(kBadManifest + "the response is larger than 1 MiB");
  // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
  // tests.
  auto json = nlohmann::ordered_json::parse(body, nullptr, false);
  if (json.is_discarded()) return std::unexpected(kBadManifest + "the response is not JSON");
  if (!json.is_object()) return std::unexpected(kBadManifest + "the response is not a JSON object");

  UpdateManifest manifest;
  auto version = json.find("version");
  if (version == json.end() || !version->is_string()) {
    return std::unexpected(kBadManifest + "`version` is missing or not a string");
  }
  // Kept as written, including a leading "v"; comparisons use the parsed form.
  manifest.version_text = version->get<std::string>();
  auto parsed = parse_semantic_version(manifest.version_text);
  if (!parsed) return std::unexpected(kBadManifest + parsed.error());
  manifest.version = std::move(*parsed);

  auto notes = optional_text(json, "notes");
  if (!notes) return std::unexpected(notes.error());
  manifest.notes = std::move(*notes);
  auto date = optional_text(json, "pub_date");
  if (!date) return std::unexpected(date.error());
  manifest.pub_date = std::move(*date);

  auto platforms = json.find("platforms");
  if (platforms == json.end() || !platforms->is_object()) {
    return std::unexpected(kBadManifest + "`platforms` is missing or not an object");
  }
  for (const auto& [key, value] : platforms->items()) {
    if (!value.is_object() || !value.contains("url") || !value["url"].is_string() || !value.contains("signature") ||
        !value["signature"].is_string()) {
      // Only an error when this build picks that entry.
      manifest.malformed_platforms.insert(key);
      continue;
    }
    manifest.platforms[key] = PlatformEntry{value["url"].get<std::string>(), value["signature"].get<std::string>()};
  }
  // Must come last, as the iterators and references used above point into `json`.
  manifest.raw = std::move(json);
  return manifest;
}

std::expected<PlatformEntry, std::string> select_platform(const UpdateManifest& manifest,
                                                          const PlatformTarget& target) {
  auto keys = platform_keys(target);
  // The order of the keys is the order of preference. The first key the manifest mentions decides,
  // so a malformed entry there is an error and does not fall through to a later key.
  for (const auto& key : keys) {
    if (manifest.malformed_platforms.contains(key)) {
      return std::unexpected(kBadManifest + "the platform `" + key + "` needs a `url` and a `signature` string");
    }
    if (auto it = manifest.platforms.find(key); it != manifest.platforms.end()) return it->second;
  }
  if (keys.size() == 1) {
    return std::unexpected("the platform `" + keys.front() + "` was not found in the response `platforms` object");
  }
  std::string list = "[";
  // Builds a quoted list such as ["a", "b"] for the message.
  for (std::size_t i = 0; i < keys.size(); ++i) list += (i ? ", \"" : "\"") + keys[i] + "\"";
  list += "]";
  return std::unexpected("None of the fallback platforms `" + list + "` were found in the response `platforms` object");
}

}  // namespace lom::updater
