#pragma once
// Linux install: what a file or link holds, and the few file operations every step of the
// install uses (none of them follows a link).
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lom::updater::linux_install {

namespace fs = std::filesystem;

std::string errno_text();

bool present(const fs::path& path);
bool is_real_folder(const fs::path& path);

// Whether nothing on the way from `base` to `relative` is a link or a file: a link could
// lead anywhere. A folder missing on the way leads nowhere.
bool through_real_folders(const fs::path& base, const fs::path& relative);

// Makes the folders on the way from `base` to `relative` (itself not), never through a link.
bool make_real_folders(const fs::path& base, const fs::path& relative);

// "README.txt (înainte de actualizare)", numbered when that name is taken too.
fs::path free_name(const fs::path& path, const std::string& label);

inline constexpr const char* kBeforeUpdateLabel =
    "înainte de actualizare";  // a file of the user's the update needed the name of
inline constexpr const char* kFoundLabel = "păstrat la actualizare";  // a file found in a working folder
inline constexpr const char* kKeptFolderLabel = "fișiere păstrate la actualizare";

// The name a small file is written under before it is renamed to its own.
std::string part_name(const std::string& name);

// Writes a small file whole: under its part name first, so that a write cut off is no file.
// `before_rename` is called once it is written, before it takes its name.
std::expected<void, std::string> write_whole(const fs::path& path, const std::string& text,
                                             const std::function<void()>& before_rename = {});

// Whether this process may make and remove entries in the folder (as the user it runs as
// sees it; an administrator sees every folder writable but one on a read-only disk).
bool can_write_folder(const fs::path& folder);

// Flushes what was written in the folder's file system, so that a power loss right after a
// rename does not leave empty files behind.
void flush_to_disk(const fs::path& folder);

// A file by its size and SHA-256, a link by its target.
struct Content {
  std::uint64_t size = 0;
  std::string sha256;
  std::optional<std::string> link;
  bool operator==(const Content&) const = default;
};
// By path below a folder.
using Contents = std::map<std::string, Content>;

std::string sha256_of(std::span<const std::uint8_t> bytes);
Content content_of_bytes(std::string_view bytes);

// None for what is neither a file nor a link, or cannot be read.
std::optional<Content> content_of(const fs::path& path);

bool holds(const Contents& contents, const std::string& name, const std::optional<Content>& now);

nlohmann::json content_json(const Content& content);
std::optional<Content> content_from_json(const nlohmann::json& json);
nlohmann::json contents_json(const Contents& contents);
// Only names that stay below the folder they are read for.
std::optional<Contents> contents_from_json(const nlohmann::json& json);

// Every file and link below `root` (links not followed) but those `skip` names; none when
// the folder cannot be read.
std::optional<Contents> contents_below(const fs::path& root, const std::function<bool(const fs::path&)>& skip = {});

}  // namespace lom::updater::linux_install
