#pragma once
// Linux install: the record of what the last install put in the program's folder, and which
// of its entries are the program's.
#include <expected>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "file_content.hpp"
#include "install_names.hpp"

namespace lom::updater {
class ZipArchive;
}

namespace lom::updater::linux_install {

// Entries by their path below the program's folder, folders ending in "/".
using EntryNames = std::set<std::string>;

EntryNames package_entries(const ZipArchive& archive);

// What the package's files and links hold, by their path in it.
std::expected<Contents, std::string> package_contents(const ZipArchive& archive);

// Calls `visit` with the name of every entry below `root` (links not followed, the install's
// own names passed over) until it answers false; false also when the folder cannot be read.
template <class Visit>
bool walk_entries(const fs::path& root, const std::string& program, Visit visit) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (ec) return false;
    auto relative = it->path().lexically_relative(root);
    if (it.depth() == 0 && is_install_name(relative.string(), program)) {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (!visit(relative.generic_string() + (is_real_folder(it->path()) ? "/" : ""))) return false;
  }
  return !ec;
}

struct Record {
  Contents files;               // as written by the install
  EntryNames folders;           // "name/"
  bool proves_content = false;  // false: a record of an older version, names only
};

// The record in the program's folder; none when there is none or it is not the user's own.
std::optional<Record> read_record(const fs::path& program_dir, const std::string& program);

// The record of the unpacked tree in `folder`: its folders, and its files and links with
// what they hold.
std::expected<void, std::string> write_record(const fs::path& folder, const std::string& program,
                                              const std::function<void()>& before_rename = {});

// Which entries of the program's folder an update may replace or remove: the program's own
// file, a file that still holds what the last install wrote there, and a file that already
// holds what the update brings (nothing is lost with it). Anything else is the user's.
struct Ownership {
  fs::path program_dir;
  std::string program;
  std::optional<Record> record;  // a record that proves nothing counts as none
  Contents incoming;             // the package's
  EntryNames incoming_names;

  bool proven_record() const { return record && record->proves_content; }

  // `name` below the program's folder, a folder's ending in "/".
  bool is_programs(const std::string& name) const;

  // Why the update may not put its file at `name`, where a file that is not the program's
  // stands (with a record that proves what the program wrote).
  std::string refusal_to_replace(const std::string& name) const;
};

// Whether every entry of the program's folder is the program's (the walk stops at the first
// that is not: the folder may be the user's Downloads) and each of its folders can be
// emptied; `proven` gets what the program's files hold.
bool holds_only(const Ownership& ownership, Contents& proven);

}  // namespace lom::updater::linux_install
