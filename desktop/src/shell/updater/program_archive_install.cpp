// Linux install of an archive of the program (not built for Windows).
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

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

 private:
  explicit SiblingFolder(fs::path path) : path_(std::move(path)) {}
  fs::path path_;
};

std::string errno_text() { return std::strerror(errno); }

// Folders left beside the program by an install that was cut off (a crash, a power loss).
void remove_stale_siblings(const fs::path& program_dir) {
  const std::string name = program_dir.filename().string();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(program_dir.parent_path(), ec)) {
    auto sibling = entry.path().filename().string();
    if (sibling.starts_with("." + name + ".update-") || sibling.starts_with("." + name + ".old-")) {
      fs::remove_all(entry.path(), ec);
    }
  }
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
                                                         const InstallTarget& target) {
  std::error_code ec;
  fs::path program_dir = fs::canonical(target.program_dir, ec);
  if (ec || !fs::is_directory(program_dir)) {
    return std::unexpected("the program folder `" + target.program_dir.string() + "` cannot be found");
  }
  // The whole folder is replaced, so it must be the program's own, not a shared one.
  const auto folder_name = program_dir.filename().string();
  if (program_dir == program_dir.root_path() || folder_name == "bin" || folder_name == "sbin") {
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

  remove_stale_siblings(program_dir);
  auto staging = SiblingFolder::make(program_dir, "update");
  if (!staging) return std::unexpected(staging.error());
  if (auto unpacked = archive->extract_all(staging->path()); !unpacked) {
    return std::unexpected("the update could not be unpacked, nothing was changed: " + unpacked.error());
  }
  flush_to_disk(staging->path());
  struct stat old_mode {};
  if (::stat(program_dir.c_str(), &old_mode) == 0) ::chmod(staging->path().c_str(), old_mode.st_mode & 07777);

  // Swap both folders in one step; the old files end up in the staging folder, which
  // then goes away with it.
  if (::renameat2(AT_FDCWD, staging->path().c_str(), AT_FDCWD, program_dir.c_str(), RENAME_EXCHANGE) == 0) {
    flush_to_disk(program_dir.parent_path());
    return {};
  }
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
    return std::unexpected("the update could not be put in place, nothing was changed: " + errno_text());
  }
  // A file system without the exchange: move the old folder aside, then the new one in.
  auto aside = SiblingFolder::make(program_dir, "old");
  if (!aside) return std::unexpected(aside.error());
  // (rename() may replace the empty folder that was just made for it.)
  if (::rename(program_dir.c_str(), aside->path().c_str()) != 0) {
    return std::unexpected("the update could not be put in place, nothing was changed: " + errno_text());
  }
  if (::rename(staging->path().c_str(), program_dir.c_str()) != 0) {
    std::string why = errno_text();
    ::rename(aside->path().c_str(), program_dir.c_str());
    return std::unexpected("the update could not be put in place, nothing was changed: " + why);
  }
  flush_to_disk(program_dir.parent_path());
  return {};
}

}  // namespace lom::updater
