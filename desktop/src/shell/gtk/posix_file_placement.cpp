// A finished save moved into its folder on a POSIX system: renameat2 with
// RENAME_NOREPLACE where the folder shares the staging folder's file system,
// else a copy into a file created with O_EXCL | O_NOFOLLOW. Either fails on a
// name that exists in any form (a file, a folder, a link, a dangling link).
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "../opened_document.hpp"

namespace lom::shell {
namespace {

constexpr int kMaxCopies = 9999;

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

std::string failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Copies `from` into `to`; false (errno set) on a short or failed write.
bool copy_all(int from, int to) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t wrote = ::write(to, buffer + done, std::size_t(got - done));
      if (wrote < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += wrote;
    }
  }
}

}  // namespace

std::expected<std::filesystem::path, std::string> place_saved_file(const std::filesystem::path& staged,
                                                                  const std::filesystem::path& folder,
                                                                  const std::string& name) {
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return std::unexpected(failure("open folder"));
  bool rename_works = true;
  for (int n = 1; n <= kMaxCopies; ++n) {
    const std::string candidate = numbered_name(name, n);
    if (rename_works) {
      if (::renameat2(AT_FDCWD, staged.c_str(), dir.get(), candidate.c_str(), RENAME_NOREPLACE) == 0) {
        return folder / candidate;
      }
      if (errno == EEXIST) continue;
      if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EPERM) return std::unexpected(failure("rename"));
      rename_works = false;  // another file system, or one without exclusive renames: copy instead
    }
    Descriptor out(::openat(dir.get(), candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (out.get() < 0) {
      if (errno == EEXIST) continue;
      return std::unexpected(failure("create"));
    }
    Descriptor in(::open(staged.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    const bool copied = in.get() >= 0 && copy_all(in.get(), out.get()) && ::fsync(out.get()) == 0;
    const int copy_error = errno;
    if (!copied || ::close(out.release()) != 0) {
      ::unlinkat(dir.get(), candidate.c_str(), 0);
      errno = copied ? errno : copy_error;
      return std::unexpected(failure("copy"));
    }
    ::unlink(staged.c_str());
    return folder / candidate;
  }
  errno = EEXIST;
  return std::unexpected(failure("no free name"));
}

}  // namespace lom::shell
