// Linux install: the trust rules for working folders and what they hold.
#include "folder_trust.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>

#include "update_log.hpp"

namespace lom::updater::linux_install {

namespace {

constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

// Closes its descriptor on every way out of a function. It cannot be copied, since two owners
// would close the same number twice; a failed open (negative) may be held and is not closed.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

Trust::Trust(const fs::path& program_dir) {
  struct stat st {};
  // If the folder cannot be read, the bits stay 0, the strictest rule: no one else may write.
  if (::lstat(program_dir.c_str(), &st) == 0) others_write_ = st.st_mode & kOthersWrite;
}

std::optional<std::string> Trust::refusal(const struct stat& st) const {
  if (st.st_uid != ::geteuid()) return "it belongs to another user";
  // Links are judged by owner alone, since Linux gives them mode 777 whatever the umask. With a
  // program's folder of mode 775 the allowed bits are 020: a folder of mode 775 passes, while one
  // of 777 has 002 left over and is refused.
  if (!S_ISLNK(st.st_mode) && (st.st_mode & kOthersWrite & ~others_write_) != 0) {
    return "other users may write it";
  }
  return std::nullopt;
}

std::expected<void, std::string> Trust::folder(const fs::path& path) const {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  // The status comes from the open descriptor, so it belongs to the very folder that was opened,
  // even if the path is exchanged meanwhile.
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) return std::unexpected(std::string("it cannot be opened"));
  if (auto why = refusal(st)) return std::unexpected(*why);
  return {};
}

std::expected<void, std::string> Trust::entries_below(const fs::path& root) const {
  std::error_code ec;
  // The walk does not go through links, and `root` itself is not checked here; `folder` does that.
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (ec) break;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0) return std::unexpected("`" + it->path().string() + "` cannot be read");
    if (auto why = refusal(st)) return std::unexpected("`" + it->path().string() + "`: " + *why);
  }
  // A failed increment ends the loop by itself, so an incomplete walk must be turned into a
  // refusal here.
  if (ec) return std::unexpected("`" + root.string() + "` cannot be read");
  return {};
}

// The state stays `none` only when the folder is in order and the file does not exist; a folder
// that is missing or cannot be opened gives `unreadable`.
Trust::Read Trust::json(const fs::path& folder, const std::string& name) const {
  Read read;
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (dir.get() < 0 || ::fstat(dir.get(), &st) != 0) {
    read.state = Read::State::unreadable;
    return read;
  }
  if (auto why = refusal(st)) {
    read.state = Read::State::untrusted;
    read.why = "`" + folder.string() + "`: " + *why;
    return read;
  }
  // Not blocking: a pipe put in its place must not stop the start.
  Descriptor file(::openat(dir.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    if (errno == ENOENT) return read;
    // A link in its place, or a file that cannot be opened.
    read.state = errno == ELOOP ? Read::State::untrusted : Read::State::unreadable;
    if (errno == ELOOP) read.why = "`" + (folder / name).string() + "` is a link";
    return read;
  }
  // A pipe or device opened without blocking gets this far and is turned away before anything is
  // read.
  if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    read.state = Read::State::unreadable;
    return read;
  }
  if (auto why = refusal(st)) {
    read.state = Read::State::untrusted;
    read.why = "`" + (folder / name).string() + "`: " + *why;
    return read;
  }
  std::string text;
  char buffer[64 * 1024];
  for (ssize_t n; (n = ::read(file.get(), buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      read.state = Read::State::unreadable;
      return read;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  // Parsing is set not to throw: broken text, an empty file included, gives a discarded value,
  // which becomes `unreadable`.
  read.json = nlohmann::json::parse(text, nullptr, false);
  read.state = read.json.is_discarded() ? Read::State::unreadable : Read::State::found;
  return read;
}

void Trust::restrict_below(const fs::path& root) const {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    struct stat st {};
    // chmod follows links and would change the target, perhaps outside `root`, so links are left
    // out.
    if (::lstat(it->path().c_str(), &st) != 0 || S_ISLNK(st.st_mode)) continue;
    // Only the bits beyond the program's folder's own are taken: where that has mode 755, a file
    // of 666 has 022 too much and becomes 644.
    if (const mode_t extra = st.st_mode & kOthersWrite & ~others_write_; extra != 0) {
      ::chmod(it->path().c_str(), st.st_mode & 07777 & ~extra);
    }
  }
}

void note_left_alone(const fs::path& folder, const std::string& why) {
  static std::mutex mutex;
  static std::set<std::string> noted;
  {
    std::lock_guard lock(mutex);
    // The reason is part of the key, so the same folder is logged again when it is left alone for
    // a different reason.
    if (!noted.insert(folder.string() + "\n" + why).second) return;
  }
  // The lock is already released here, so other threads do not wait for the log.
  log_update("clean-up: `" + folder.string() + "` " + why + ", left alone");
}

}  // namespace lom::updater::linux_install
