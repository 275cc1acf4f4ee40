#pragma once
// Linux install: whose working folders, markers, plans and unpacked files the install uses.
// Only the user's the program runs as, that no one else may write: a folder beside the
// program's can be made by anyone who may write the folder around it, and what it holds
// would otherwise be installed and run in this user's name. Every path of the install and
// of the start's clean-up and recovery asks here.
#include <sys/stat.h>
#include <sys/types.h>

#include <expected>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace lom::updater::linux_install {

namespace fs = std::filesystem;

// What group and others may write in the program's folder; a working folder may let them
// no further (a folder of mode 775 under a umask of 002 is the user's as much as the
// program's folder is, and whoever may write the program's folder may replace the program).
class Trust {
 public:
  explicit Trust(const fs::path& program_dir);
  // Where there is no program's folder to go by: no one else may write.
  Trust() = default;

  // Why an entry with this status is not to be used: another user's, or writable by others.
  std::optional<std::string> refusal(const struct stat& st) const;

  // A real folder (not a link), checked on its open descriptor.
  std::expected<void, std::string> folder(const fs::path& path) const;

  // Every entry below a trusted folder the user's (links by their owner only), none of
  // them writable by others.
  std::expected<void, std::string> entries_below(const fs::path& root) const;

  // A small JSON file of the install (a marker, a plan, the record) in `folder`: opened
  // through the folder's descriptor without following a link, and checked on its own.
  struct Read {
    enum class State { none, untrusted, unreadable, found } state = State::none;
    nlohmann::json json;
    std::string why;  // untrusted: why
  };
  Read json(const fs::path& folder, const std::string& name) const;

  // Takes from what the install unpacked below `root` the write bits for group and others
  // that these rules would refuse it for.
  void restrict_below(const fs::path& root) const;

 private:
  mode_t others_write_ = 0;  // the group's and others' write bits of the program's folder
};

// Says once in this run that a folder is left alone and why.
void note_left_alone(const fs::path& folder, const std::string& why);

}  // namespace lom::updater::linux_install
