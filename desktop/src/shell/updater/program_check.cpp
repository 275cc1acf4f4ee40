// Linux install: the program check, read from the file's own ELF headers, then the program
// started once in its check mode.
#include "program_check.hpp"

#include <elf.h>
#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "self_check.hpp"
#include "semantic_version.hpp"

namespace lom::updater::linux_install {

namespace {

#if defined(__x86_64__)
constexpr std::uint16_t kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr std::uint16_t kMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr std::uint16_t kMachine = EM_386;
#elif defined(__arm__)
constexpr std::uint16_t kMachine = EM_ARM;
#elif defined(__riscv)
constexpr std::uint16_t kMachine = EM_RISCV;
#elif defined(__powerpc64__)
constexpr std::uint16_t kMachine = EM_PPC64;
#elif defined(__s390x__)
constexpr std::uint16_t kMachine = EM_S390;
#else
#error "the machine code of this processor is not known to the updater"
#endif

// This machine's own word size and byte order: a file of another has failed the ident check.
#if UINTPTR_MAX == 0xffffffffffffffffu
using Ehdr = Elf64_Ehdr;
using Phdr = Elf64_Phdr;
using Dyn = Elf64_Dyn;
constexpr unsigned char kClass = ELFCLASS64;
#else
using Ehdr = Elf32_Ehdr;
using Phdr = Elf32_Phdr;
using Dyn = Elf32_Dyn;
constexpr unsigned char kClass = ELFCLASS32;
#endif
constexpr unsigned char kData = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

constexpr const char* kOtherMachine = "an executable of its system and processor";

// Reads `length` bytes at `offset`, all or none.
bool read_at(int fd, std::uint64_t offset, void* into, std::size_t length) {
  auto* bytes = static_cast<char*>(into);
  while (length > 0) {
    ssize_t n = ::pread(fd, bytes, length, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    offset += static_cast<std::uint64_t>(n);
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

// Whether [offset, offset + length) lies inside a file of `size` bytes.
bool inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  return offset <= size && length <= size - offset;
}

std::expected<void, std::string> check_open(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::unexpected(kOtherMachine);
  const auto size = static_cast<std::uint64_t>(st.st_size);
  Ehdr header{};
  if (!read_at(fd, 0, &header, sizeof header)) return std::unexpected(kOtherMachine);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != kClass ||
      header.e_ident[EI_DATA] != kData || header.e_ident[EI_VERSION] != EV_CURRENT || header.e_machine != kMachine ||
      (header.e_type != ET_EXEC && header.e_type != ET_DYN)) {
    return std::unexpected(kOtherMachine);
  }
  if (header.e_phnum == 0 || header.e_phentsize != sizeof(Phdr) ||
      !inside(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(Phdr), size)) {
    return std::unexpected("it is cut short: its program headers are not in the file");
  }
  std::vector<Phdr> segments(header.e_phnum);
  if (!read_at(fd, header.e_phoff, segments.data(), segments.size() * sizeof(Phdr))) {
    return std::unexpected("it is cut short: its program headers cannot be read");
  }
  bool entry_loaded = false, interpreter = false;
  const Phdr* dynamic = nullptr;
  for (const auto& segment : segments) {
    if (segment.p_type == PT_INTERP) interpreter = true;
    if (segment.p_type == PT_DYNAMIC) dynamic = &segment;
    if (segment.p_type != PT_LOAD) continue;
    if (!inside(segment.p_offset, segment.p_filesz, size)) {
      return std::unexpected("it is cut short: a part it loads lies past the end of the file");
    }
    if (header.e_entry >= segment.p_vaddr && header.e_entry - segment.p_vaddr < segment.p_memsz) entry_loaded = true;
  }
  if (!entry_loaded) return std::unexpected("its entry point lies in no part it loads");
  if (header.e_type == ET_EXEC || interpreter) return {};
  // Position-independent without an interpreter: a static-PIE program says so in its dynamic
  // section; a shared library does not.
  if (dynamic && inside(dynamic->p_offset, dynamic->p_filesz, size)) {
    std::vector<Dyn> entries(dynamic->p_filesz / sizeof(Dyn));
    if (read_at(fd, dynamic->p_offset, entries.data(), entries.size() * sizeof(Dyn))) {
      for (const auto& entry : entries) {
        if (entry.d_tag == DT_NULL) break;
        if (entry.d_tag == DT_FLAGS_1 && (entry.d_un.d_val & DF_1_PIE) != 0) return {};
      }
    }
  }
  return std::unexpected("it is a shared library, not a program");
}

}  // namespace

std::expected<void, std::string> check_program(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::unexpected(kOtherMachine);
  auto checked = check_open(fd);
  ::close(fd);
  return checked;
}

}  // namespace lom::updater::linux_install

// The start check: the program run once in its check mode.
namespace lom::updater::linux_install {

namespace {

// A pipe, its ends closed however the check ends.
struct Pipe {
  int fds[2] = {-1, -1};
  bool open() { return ::pipe2(fds, O_CLOEXEC) == 0; }
  void close_end(int end) {
    if (fds[end] >= 0) ::close(fds[end]);
    fds[end] = -1;
  }
  ~Pipe() {
    close_end(0);
    close_end(1);
  }
};

// What the program said on one of its outputs, up to a bound.
struct Said {
  static constexpr std::size_t kMostBytes = 4096;
  std::string text;
  bool ended = false;
  // Reads what is there; `ended` once nothing more will come.
  void read_from(int fd) {
    char buffer[1024];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
      ended = true;
      return;
    }
    text.append(buffer, static_cast<std::size_t>(std::min<std::size_t>(
                            static_cast<std::size_t>(n), kMostBytes - std::min(kMostBytes, text.size()))));
  }
};

// Its last line of errors, which the loader writes when a library or a version is missing.
std::string last_line(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  if (auto at = text.rfind('\n'); at != std::string::npos) text.erase(0, at + 1);
  constexpr std::size_t kMostShown = 300;
  if (text.size() > kMostShown) text = text.substr(0, kMostShown) + "…";
  return text;
}

std::string first_line(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

int open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// Whether the child has ended, leaving it to be reaped.
bool has_ended(pid_t child) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child;
}

}  // namespace

std::expected<void, std::string> check_program_starts(const std::filesystem::path& file, const std::string& version,
                                                      std::chrono::milliseconds limit) {
  Pipe out, err, failed;
  if (!out.open() || !err.open() || !failed.open()) {
    return std::unexpected(std::string("it could not be started: ") + std::strerror(errno));
  }
  std::string path = file.string();
  std::string argument(kSelfCheckArgument);
  char* argv[] = {path.data(), argument.data(), nullptr};
  sigset_t no_signals;
  sigemptyset(&no_signals);

  const pid_t child = ::fork();
  if (child < 0) return std::unexpected(std::string("it could not be started: ") + std::strerror(errno));
  if (child == 0) {
    // Only what is safe between fork and exec in a process with threads.
    ::setpgid(0, 0);
    ::sigprocmask(SIG_SETMASK, &no_signals, nullptr);
    int nothing = ::open("/dev/null", O_RDONLY);
    if (nothing >= 0) ::dup2(nothing, STDIN_FILENO);
    ::dup2(out.fds[1], STDOUT_FILENO);
    ::dup2(err.fds[1], STDERR_FILENO);
    // None of the program's other descriptors (its server's socket) goes to the check.
    ::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
    ::execve(path.c_str(), argv, environ);
    int why = errno;
    (void)!::write(failed.fds[1], &why, sizeof why);
    ::_exit(127);
  }
  out.close_end(1);
  err.close_end(1);
  failed.close_end(1);
  const auto stop = [&] {
    ::kill(-child, SIGKILL);  // the check and anything it started
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
  };
  int exec_error = 0;
  ssize_t got = 0;
  while ((got = ::read(failed.fds[0], &exec_error, sizeof exec_error)) < 0 && errno == EINTR) {
  }
  if (got == sizeof exec_error) {
    stop();
    return std::unexpected(std::string("it could not be started: ") + std::strerror(exec_error));
  }

  const int pidfd = open_pidfd(child);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  Said said, complaint;
  bool ended = false;
  while (!ended) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    // Without a descriptor for the child (an old kernel), it is looked at now and then.
    const int wait = static_cast<int>(pidfd >= 0 ? left.count() : std::min<long long>(left.count(), 20));
    pollfd watched[3] = {
        {said.ended ? -1 : out.fds[0], POLLIN, 0}, {complaint.ended ? -1 : err.fds[0], POLLIN, 0}, {pidfd, POLLIN, 0}};
    if (::poll(watched, 3, wait) < 0 && errno != EINTR) break;
    if (watched[0].revents != 0) said.read_from(out.fds[0]);
    if (watched[1].revents != 0) complaint.read_from(err.fds[0]);
    ended = pidfd >= 0 ? watched[2].revents != 0 : has_ended(child);
  }
  if (pidfd >= 0) ::close(pidfd);
  if (!ended) {
    stop();
    const auto ms = limit.count();
    return std::unexpected("it did not answer within " +
                           (ms % 1000 == 0 ? std::to_string(ms / 1000) + " seconds" : std::to_string(ms) + " ms"));
  }
  // What it wrote before it ended; anything it left running is ended first, so that the
  // outputs come to an end.
  ::kill(-child, SIGKILL);
  for (Said* output : {&said, &complaint}) {
    const int fd = output == &said ? out.fds[0] : err.fds[0];
    while (!output->ended) {
      pollfd ready{fd, POLLIN, 0};
      if (::poll(&ready, 1, 0) <= 0) break;
      output->read_from(fd);
    }
  }
  const int status = stop();
  const std::string why = last_line(complaint.text);
  const std::string because = why.empty() ? "" : ": " + why;
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    const char* name = ::sigabbrev_np(signal);
    return std::unexpected("it ended on signal " + std::to_string(signal) +
                           (name ? std::string(" (SIG") + name + ")" : "") + because);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::unexpected("it ended with exit code " + std::to_string(WEXITSTATUS(status)) + because);
  }
  const std::string answer = first_line(said.text);
  if (answer.empty()) return std::unexpected(std::string("it did not say its version"));
  if (version.empty()) return {};
  auto told = parse_semantic_version(answer);
  auto wanted = parse_semantic_version(version);
  const bool same = told && wanted ? *told == *wanted : answer == version;
  if (!same) return std::unexpected("it is version " + answer.substr(0, 64) + ", not " + version);
  return {};
}

}  // namespace lom::updater::linux_install
