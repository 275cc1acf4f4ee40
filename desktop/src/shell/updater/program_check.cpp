// Linux install: the program check, read from the file's own ELF headers.
#include "program_check.hpp"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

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
