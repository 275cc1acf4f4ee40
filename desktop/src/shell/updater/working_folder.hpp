#pragma once
// Linux install: the working folders an install makes, the marker that names each one as
// this program's, and the lock under which installs and starts take turns.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "file_content.hpp"
#include "package_installer.hpp"

namespace lom::updater::linux_install {

// What marks a working folder as this program's: the program and its folder, and what the
// folder was made to hold.
struct Marker {
  // What the folder holds besides what the marker names: the package as it is unpacked
  // (every name of `incoming` in it is the install's own, whatever it holds by now), or the
  // program's old folder after the exchange (only what still holds what it held is the program's).
  enum class Holds { unpacked, old_folder };
  std::string package;  // SHA-256 of the verified package
  Contents incoming;    // the package's files, by their path in it
  Contents before;      // the program's files of the folder exchanged whole, as they were
  Holds holds = Holds::unpacked;
};

std::expected<void, std::string> write_marker(const fs::path& folder, const fs::path& program_dir,
                                              const std::string& program, const Marker& marker,
                                              const std::function<void()>& before_rename = {});

// The marker of `folder` when the folder and its marker are the user's own and it names
// this program in this folder; else why the folder is left alone.
std::expected<Marker, std::string> read_marker(const fs::path& folder, const fs::path& program_dir,
                                               const std::string& program);

// Whether `folder` is the user's own, unmarked, and holds nothing but its marker as it was
// being written: an install cut off as it marked the folder it had just made.
bool only_a_marker_being_written(const fs::path& folder, const fs::path& program_dir, const std::string& program);

// A folder made for an install, removed unless kept.
class WorkFolder {
 public:
  // A folder in `parent` whose name starts with `prefix`, marked as the install's for the
  // program in `program_dir` before anything is put in it.
  static std::expected<WorkFolder, std::string> make_in(const fs::path& parent, const std::string& prefix,
                                                        const fs::path& program_dir, const std::string& program,
                                                        const Marker& marker, const SwapSeams& seams);
  WorkFolder(WorkFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  WorkFolder& operator=(WorkFolder&&) = delete;
  // Until kept, it holds only what the install unpacked into it.
  ~WorkFolder();
  const fs::path& path() const { return path_; }
  void keep() { path_.clear(); }

 private:
  explicit WorkFolder(fs::path path) : path_(std::move(path)) {}
  fs::path path_;
};

// A program in `/`, `bin` or `sbin` shares its folder with the system's programs.
bool is_own_folder(const fs::path& program_dir);

// The program folder's name when `folder` is a staging or set-aside folder of an install
// (".NAME.update-XXXXXX" or ".NAME.old-XXXXXX").
std::optional<std::string> program_name_of_sibling(const std::string& folder);

// Another copy of the program may be installing or starting beside this one. Installs, the
// start's clean-up and its put-back take turns by a lock on the folder that holds the
// program's folder (a lock on the program's folder itself would move with the swap).
class ParentFolderLock {
 public:
  enum class State { held, busy, unavailable };
  explicit ParentFolderLock(const fs::path& program_dir);
  ParentFolderLock(const ParentFolderLock&) = delete;
  ParentFolderLock& operator=(const ParentFolderLock&) = delete;
  ~ParentFolderLock();
  State state() const { return state_; }

 private:
  int fd_ = -1;
  State state_ = State::unavailable;
};

}  // namespace lom::updater::linux_install
