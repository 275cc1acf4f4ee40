// Linux install: the record of the last install.
#include "install_record.hpp"

#include <map>

#include "folder_trust.hpp"
#include "zip_archive.hpp"

namespace lom::updater::linux_install {

// The folders are derived from each path, so they are found even when the package does not list
// them: "lib/a/b.so" gives "lib/", "lib/a/" and "lib/a/b.so". The set absorbs folders that several
// entries share.
EntryNames package_entries(const ZipArchive& archive) {
  EntryNames names;
  for (const auto& entry : archive.entries()) {
    fs::path folder;
    for (auto it = entry.relative.begin(); it != entry.relative.end(); ++it) {
      if (std::next(it) == entry.relative.end()) break;
      folder /= *it;
      names.insert(folder.generic_string() + "/");
    }
    names.insert(entry.relative.generic_string() + (entry.directory ? "/" : ""));
  }
  return names;
}

// One entry that cannot be read fails the whole call, so a caller never works with a partial list.
std::expected<Contents, std::string> package_contents(const ZipArchive& archive) {
  Contents contents;
  for (const auto& entry : archive.entries()) {
    if (entry.directory) continue;
    auto bytes = archive.read(entry);
    if (!bytes) return std::unexpected("the update could not be unpacked, nothing was changed: " + bytes.error());
    Content content = content_of_bytes(*bytes);
    // The bytes read for a link go unchanged into the third field, replacing the content computed
    // from them as if they were a file's.
    if (entry.symlink) content = Content{0, "", *bytes};
    contents[entry.relative.generic_string()] = content;
  }
  return contents;
}

namespace {
// `read_record` compares this for equality, so a new number turns the records already on disk into
// ones that still name folders but prove no file.
constexpr int kRecordFormat = 2;  // files with their size and SHA-256
}  // namespace

std::optional<Record> read_record(const fs::path& program_dir, const std::string& program) {
  // A record another user could have written would make the user's files the program's.
  auto read = Trust(program_dir).json(program_dir, record_name(program));
  // Only this state is logged; the others that are not `found` end in the same empty answer
  // without a word.
  if (read.state == Trust::Read::State::untrusted) {
    note_left_alone(program_dir / record_name(program), "is not the user's own (" + read.why + "), it proves nothing");
  }
  if (read.state != Trust::Read::State::found) return std::nullopt;
  const auto& json = read.json;
  if (!json.is_object() || !json.contains("entries") || !json["entries"].is_array()) return std::nullopt;
  Record record;
  record.proves_content = json.value("format", 0) == kRecordFormat;
  // The record lies in a folder the user may write to: it names nothing outside it.
  const auto usable = [&](const std::string& text) -> std::optional<fs::path> {
    auto relative = safe_entry_path(text);
    // The first path component is tested too, so a record cannot claim one of the install's own
    // names or anything below it.
    if (!relative || is_install_name(relative->begin()->string(), program)) return std::nullopt;
    return relative;
  };
  for (const auto& entry : json["entries"]) {
    if (entry.is_string()) {
      // A folder; a file named without its content (an older version's record) proves nothing.
      auto text = entry.get<std::string>();
      auto relative = usable(text);
      if (relative && text.ends_with('/')) record.folders.insert(relative->generic_string() + "/");
      continue;
    }
    // With another format number, or none (read as 0), no file is taken over and `files` stays
    // empty.
    if (!record.proves_content || !entry.is_object() || !entry.contains("path") || !entry["path"].is_string()) {
      continue;
    }
    auto relative = usable(entry["path"].get<std::string>());
    auto content = content_from_json(entry);
    // An entry with a bad path or content is dropped alone and the rest still count; of two
    // entries with the same path the later one wins.
    if (relative && content) record.files[relative->generic_string()] = *content;
  }
  return record;
}

// Describes the tree as it stands on disk, so it must be complete before this is called.
// `walk_entries` passes over the install's own names at the top, which keeps them out of the
// record.
std::expected<void, std::string> write_record(const fs::path& folder, const std::string& program,
                                              const std::function<void()>& before_rename) {
  std::map<std::string, nlohmann::json> by_name;  // in the order of their names
  bool readable = walk_entries(folder, program, [&](const std::string& name) {
    if (name.ends_with('/')) {
      by_name[name] = name;
      return true;
    }
    auto content = content_of(folder / name);
    // Answering false ends the walk and makes `readable` false, so one unreadable file means that
    // no record is written.
    if (!content) return false;
    auto item = content_json(*content);
    // The path joins the content's own fields in one object, which is why `read_record` can hand
    // the whole entry to `content_from_json`.
    item["path"] = name;
    by_name[name] = std::move(item);
    return true;
  });
  if (!readable) return std::unexpected("`" + folder.string() + "` cannot be read");
  nlohmann::json entries = nlohmann::json::array();
  for (auto& [name, item] : by_name) entries.push_back(std::move(item));
  return write_whole(folder / record_name(program),
                     nlohmann::json{{"format", kRecordFormat}, {"entries", entries}}.dump(1) + "\n", before_rename);
}

// Folders are judged by name alone, files by what they hold now. A file the user edited is
// therefore not the program's, unless the edit happens to equal what the update brings.
bool Ownership::is_programs(const std::string& name) const {
  if (name.ends_with('/')) return incoming_names.contains(name) || (record && record->folders.contains(name));
  if (name == program) return true;
  const auto now = content_of(program_dir / name);
  // The record's files count only in the current format, while its folders above count in either.
  return holds(incoming, name, now) || (proven_record() && holds(record->files, name, now));
}

// Only words the refusal: it does not look at the disk, so the caller must already have found that
// the file is not the program's.
std::string Ownership::refusal_to_replace(const std::string& name) const {
  const fs::path live = program_dir / name;
  // A file the last install wrote that no longer holds what it wrote: the user changed it.
  const bool changed = proven_record() && record->files.contains(name);
  return "the update would replace `" + live.string() + "`, " +
         (changed ? "which was changed since the program installed it" : "which the program did not put there") +
         "; move it out of the program's folder and try again, nothing was changed";
}

// `proven` is filled during the walk, so after a false answer it may hold some of the files and
// must not be taken as the whole.
bool holds_only(const Ownership& ownership, Contents& proven) {
  const auto& dir = ownership.program_dir;
  if (!can_write_folder(dir)) return false;
  return walk_entries(dir, ownership.program, [&](const std::string& name) {
    if (!ownership.is_programs(name)) return false;
    if (name.ends_with('/')) return can_write_folder(dir / name);
    // `is_programs` accepts the program's own file by name without reading it, so this read is
    // what catches one that cannot be read.
    auto content = content_of(dir / name);
    if (content) proven[name] = *content;
    return content.has_value();
  });
}

}  // namespace lom::updater::linux_install
