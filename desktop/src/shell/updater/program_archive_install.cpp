// Linux install of an archive of the program (not built for Windows).
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

#include "package_installer.hpp"
#include "zip_archive.hpp"

namespace lom::updater {
namespace fs = std::filesystem;

namespace {

// A folder beside the program's folder, removed unless kept.
class SiblingFolder {
 public:
  static std::expected<SiblingFolder, std::string> make(const fs::path& beside, const std::string& tag) {
    std::string pattern = (beside.parent_path() / ("." + beside.filename().string() + "." + tag + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
      return std::unexpected("cannot create a folder beside `" + beside.string() + "`: " + std::strerror(errno));
    }
    return SiblingFolder(pattern);
  }
  SiblingFolder(SiblingFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  SiblingFolder& operator=(SiblingFolder&&) = delete;
  ~SiblingFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  // The folder stays, for it holds what must not be lost.
  void keep() { path_.clear(); }

 private:
  explicit SiblingFolder(fs::path path) : path_(std::move(path)) {}
  fs::path path_;
};

std::string errno_text() { return std::strerror(errno); }

constexpr std::string_view kUpdateTag = "update", kOldTag = "old";
constexpr std::size_t kTagSuffixLength = 6;  // mkdtemp's XXXXXX

bool is_sibling_of(const std::string& sibling, const std::string& program_name, std::string_view tag) {
  return sibling.starts_with("." + program_name + "." + std::string(tag) + "-");
}

// Folders left beside the program by an install that was cut off (a crash, a kill, a power loss).
void remove_stale_siblings(const fs::path& program_dir) {
  const std::string name = program_dir.filename().string();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(program_dir.parent_path(), ec)) {
    auto sibling = entry.path().filename().string();
    if (is_sibling_of(sibling, name, kUpdateTag) || is_sibling_of(sibling, name, kOldTag)) {
      std::error_code remove_error;
      fs::remove_all(entry.path(), remove_error);
    }
  }
}

// The whole folder is replaced, so it must be the program's own, not a shared one.
bool is_own_folder(const fs::path& program_dir) {
  const auto name = program_dir.filename().string();
  return program_dir != program_dir.root_path() && !name.empty() && name != "bin" && name != "sbin";
}

// Another copy of the program may be installing or starting beside this one. Installs, the
// start's clean-up and its put-back take turns by a lock on the folder that holds the
// program's folder (a lock on the program's folder itself would move with the swap).
class ParentFolderLock {
 public:
  enum class State { held, busy, unavailable };
  explicit ParentFolderLock(const fs::path& program_dir) {
    fd_ = ::open(program_dir.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      state_ = State::held;
    } else if (errno == EWOULDBLOCK) {
      state_ = State::busy;
    }
    // Other errors: a file system without locks (some network ones); go on without.
  }
  ParentFolderLock(const ParentFolderLock&) = delete;
  ParentFolderLock& operator=(const ParentFolderLock&) = delete;
  ~ParentFolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  State state() const { return state_; }

 private:
  int fd_ = -1;
  State state_ = State::unavailable;
};

// The program folder's name when `folder` is a staging or set-aside folder of an install
// (".NAME.update-XXXXXX" or ".NAME.old-XXXXXX").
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

// Puts the unpacked files on disk before they are swapped in, so that a power loss
// right after the swap does not leave empty files behind.
void flush_to_disk(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::syncfs(fd);
  ::close(fd);
}

}  // namespace

std::expected<void, std::string> install_program_archive(std::span<const std::uint8_t> bytes,
                                                         const InstallTarget& target, const SwapSeams& seams) {
  std::error_code ec;
  fs::path program_dir = fs::canonical(target.program_dir, ec);
  if (ec || !fs::is_directory(program_dir)) {
    return std::unexpected("the program folder `" + target.program_dir.string() + "` cannot be found");
  }
  if (!is_own_folder(program_dir)) {
    return std::unexpected("the program is not in a folder of its own (`" + program_dir.string() +
                           "`), so the update cannot replace it");
  }

  auto archive = ZipArchive::open(bytes);
  if (!archive) return std::unexpected(archive.error());
  // A package that is not this program must not replace the program's folder.
  bool has_program = false;
  for (const auto& entry : archive->entries()) {
    if (!entry.directory && !entry.symlink && entry.relative == fs::path(target.program_file_name)) has_program = true;
  }
  if (!has_program) {
    return std::unexpected("the update package does not hold the program `" + target.program_file_name +
                           "` at its top");
  }

  ParentFolderLock lock(program_dir);
  if (lock.state() == ParentFolderLock::State::busy) {
    return std::unexpected("another copy of the program is installing an update, nothing was changed");
  }
  remove_stale_siblings(program_dir);
  auto staging = SiblingFolder::make(program_dir, std::string(kUpdateTag));
  if (!staging) return std::unexpected(staging.error());
  if (auto unpacked = archive->extract_all(staging->path()); !unpacked) {
    return std::unexpected("the update could not be unpacked, nothing was changed: " + unpacked.error());
  }
  flush_to_disk(staging->path());
  struct stat old_mode {};
  if (::stat(program_dir.c_str(), &old_mode) == 0) ::chmod(staging->path().c_str(), old_mode.st_mode & 07777);

  // Swap both folders in one step; the old files end up in the staging folder, which
  // then goes away with it.
  int exchange_error = seams.exchange_error;
  if (exchange_error == 0) {
    if (::renameat2(AT_FDCWD, staging->path().c_str(), AT_FDCWD, program_dir.c_str(), RENAME_EXCHANGE) == 0) {
      flush_to_disk(program_dir.parent_path());
      return {};
    }
    exchange_error = errno;
  }
  if (exchange_error != EINVAL && exchange_error != ENOSYS && exchange_error != ENOTSUP) {
    return std::unexpected("the update could not be put in place, nothing was changed: " +
                           std::string(std::strerror(exchange_error)));
  }
  // A file system without the exchange: move the old folder aside, then the new one in.
  auto aside = SiblingFolder::make(program_dir, std::string(kOldTag));
  if (!aside) return std::unexpected(aside.error());
  // (rename() may replace the empty folder that was just made for it.)
  if (::rename(program_dir.c_str(), aside->path().c_str()) != 0) {
    return std::unexpected("the update could not be put in place, nothing was changed: " + errno_text());
  }
  // Until the next rename the program's folder is missing. Cut off here, the next start of
  // either copy puts the old folder back (settle_program_folder).
  if (seams.between_renames) seams.between_renames();
  if (::rename(staging->path().c_str(), program_dir.c_str()) != 0) {
    std::string why = errno_text();
    if (::rename(aside->path().c_str(), program_dir.c_str()) != 0) {
      aside->keep();
      return std::unexpected("the update could not be put in place (" + why +
                             ") and the old program could not be put back; it is kept in `" +
                             aside->path().string() + "`");
    }
    return std::unexpected("the update could not be put in place, nothing was changed: " + why);
  }
  flush_to_disk(program_dir.parent_path());
  return {};
}

std::optional<fs::path> settle_program_folder(const InstallTarget& running) {
  std::error_code ec;
  fs::path folder = fs::weakly_canonical(running.program_dir, ec);
  if (ec || running.program_file_name.empty()) return std::nullopt;
  const auto program_name = program_name_of_sibling(folder.filename().string());
  if (!program_name) {
    // Run from the program's own folder: what a cut-off install left beside it goes.
    if (!is_own_folder(folder)) return std::nullopt;
    ParentFolderLock lock(folder);
    if (lock.state() != ParentFolderLock::State::busy) remove_stale_siblings(folder);
    return std::nullopt;
  }

  // Run from a copy an install left; only a missing program's folder is mended.
  const fs::path program_dir = folder.parent_path() / *program_name;
  if (fs::symlink_status(program_dir, ec).type() != fs::file_type::not_found) return std::nullopt;
  ParentFolderLock lock(program_dir);
  if (lock.state() == ParentFolderLock::State::busy) return std::nullopt;  // an install is under way
  if (fs::symlink_status(program_dir, ec).type() != fs::file_type::not_found) return std::nullopt;
  // The set-aside folder is the old program's folder, moved whole in one rename; the staging
  // folder may be only partly unpacked, so the old one is what goes back.
  std::vector<fs::path> set_aside;
  for (const auto& entry : fs::directory_iterator(folder.parent_path(), ec)) {
    if (is_sibling_of(entry.path().filename().string(), *program_name, kOldTag) &&
        fs::is_regular_file(fs::symlink_status(entry.path() / running.program_file_name, ec))) {
      set_aside.push_back(entry.path());
    }
  }
  if (set_aside.empty()) return std::nullopt;
  std::sort(set_aside.begin(), set_aside.end());
  if (::rename(set_aside.front().c_str(), program_dir.c_str()) != 0) return std::nullopt;
  flush_to_disk(program_dir.parent_path());
  return program_dir / running.program_file_name;
}

}  // namespace lom::updater
