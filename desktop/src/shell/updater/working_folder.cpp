// Linux install: working folders and their markers.
#include "working_folder.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "folder_trust.hpp"
#include "install_names.hpp"
#include "zip_archive.hpp"

namespace lom::updater::linux_install {

// The program and its folder are stored as plain text that read_marker compares exactly, so both
// calls need `program_dir` spelled the same way. `before_rename` is handed on to write_whole, and
// make_in uses it to report its "marking" step from inside the write.
std::expected<void, std::string> write_marker(const fs::path& folder, const fs::path& program_dir,
                                              const std::string& program, const Marker& marker,
                                              const std::function<void()>& before_rename) {
  nlohmann::json json{{"made_by", "updater"},
                      {"program", program},
                      {"folder", program_dir.string()},
                      {"package", marker.package},
                      {"holds", marker.holds == Marker::Holds::unpacked ? "unpacked" : "old folder"},
                      {"incoming", contents_json(marker.incoming)},
                      {"before", contents_json(marker.before)}};
  return write_whole(folder / marker_name(program), json.dump() + "\n", before_rename);
}

// Judges the folder first, then the marker file, then its text against the caller's program and
// folder. An untrusted marker is reported with its reason, while a missing or mismatched one gets
// the plain `unmarked` text. A copy of the program in another folder differs in `folder`, so its
// working folders are left alone.
std::expected<Marker, std::string> read_marker(const fs::path& folder, const fs::path& program_dir,
                                               const std::string& program) {
  const std::string unmarked = "is not marked as this program's working folder";
  const Trust trust(program_dir);
  if (auto own = trust.folder(folder); !own) return std::unexpected("is not the user's own (" + own.error() + ")");
  auto read = trust.json(folder, marker_name(program));
  if (read.state == Trust::Read::State::untrusted) {
    return std::unexpected("is not marked by the user's own marker (" + read.why + ")");
  }
  if (read.state != Trust::Read::State::found) return std::unexpected(unmarked);
  const auto& json = read.json;
  if (!json.is_object() || json.value("made_by", "") != "updater" || json.value("program", "") != program ||
      json.value("folder", "") != program_dir.string() || !json["package"].is_string()) {
    return std::unexpected(unmarked);
  }
  auto incoming = contents_from_json(json["incoming"]);
  auto before = contents_from_json(json["before"]);
  if (!incoming || !before) return std::unexpected(unmarked);
  // An older version's marker says nothing of what its folder holds: content decides.
  const auto holds = json.value("holds", "") == "unpacked" ? Marker::Holds::unpacked : Marker::Holds::old_folder;
  return Marker{json["package"].get<std::string>(), std::move(*incoming), std::move(*before), holds};
}

// One entry of another name, or a link or folder under the marker's part name, is enough for
// false. An empty folder gives true, as when an install stops between mkdtemp and the marker. A
// folder that cannot be opened yields no entries, and `ec` turns that into false.
bool only_a_marker_being_written(const fs::path& folder, const fs::path& program_dir, const std::string& program) {
  if (!Trust(program_dir).folder(folder)) return false;
  const auto part = part_name(marker_name(program));
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().filename() != part || entry.symlink_status(ec).type() != fs::file_type::regular) return false;
  }
  return !ec;
}

std::expected<WorkFolder, std::string> WorkFolder::make_in(const fs::path& parent, const std::string& prefix,
                                                           const fs::path& program_dir, const std::string& program,
                                                           const Marker& marker, const SwapSeams& seams) {
  std::string pattern = (parent / (prefix + "XXXXXX")).string();
  // mkdtemp fills in the six X in place, so `pattern` names the new folder afterwards.
  if (!mkdtemp(pattern.data())) {
    return std::unexpected("cannot create a folder in `" + parent.string() + "`: " + write_error_text(errno));
  }
  // Owned before the marker is written, so a failed marking removes the folder on return. On
  // success the move into the result clears this object's path, and its destructor leaves the
  // folder alone.
  WorkFolder folder(pattern);
  const auto at = [&seams](std::string_view step) {
    if (seams.at_step) seams.at_step(step);
  };
  at("made");
  if (auto marked = write_marker(folder.path(), program_dir, program, marker, [&] { at("marking"); }); !marked) {
    return std::unexpected(marked.error());
  }
  at("marked");
  return folder;
}

WorkFolder::~WorkFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

bool is_own_folder(const fs::path& program_dir) {
  const auto name = program_dir.filename().string();
  return program_dir != program_dir.root_path() && !name.empty() && name != "bin" && name != "sbin";
}

// For ".app.update-a1B2c3" the middle ".update-" is found at 4, six characters follow it, and
// substr(1, 3) gives "app". The last match counts, so a program name may itself contain the tag;
// `at < 2` refuses an empty name.
std::optional<std::string> program_name_of_sibling(const std::string& folder) {
  for (auto tag : {kUpdateTag, kOldTag}) {
    const std::string middle = "." + std::string(tag) + "-";
    auto at = folder.rfind(middle);
    if (at == std::string::npos || at < 2 || folder.front() != '.') continue;
    if (folder.size() - at - middle.size() != kTagSuffixLength) continue;
    return folder.substr(1, at - 1);
  }
  return std::nullopt;
}

ParentFolderLock::ParentFolderLock(const fs::path& program_dir) {
  // The lock lives as long as this descriptor. O_CLOEXEC keeps a program started by exec from
  // inheriting it and holding the lock on.
  fd_ = ::open(program_dir.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  // LOCK_NB reports a lock held elsewhere as `busy` at once instead of waiting for it.
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::held;
  } else if (errno == EWOULDBLOCK) {
    state_ = State::busy;
  }
  // Other errors: a file system without locks (some network ones); go on without.
}

ParentFolderLock::~ParentFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace lom::updater::linux_install
