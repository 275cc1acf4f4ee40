#pragma once
// ZIP packages made by the tests with libzip.
#include <cstdint>
#include <string>
#include <vector>

namespace lom::updater::test {

struct ZipItem {
  std::string name;
  std::string content;
  unsigned mode = 0644;  // unix permission bits; 0: no Unix mode, as an archiver on Windows writes
  bool symlink = false;  // content is then the link's target
};

// Entries are stored uncompressed, so a test can find and damage their bytes.
std::vector<std::uint8_t> make_zip(const std::vector<ZipItem>& items);

// The version the tests' packages are released as, which their programs say they are.
inline constexpr const char* kPackageVersion = LOM_TEST_PACKAGE_VERSION;

// A program file this machine can start the way the update checks it: a whole executable of
// this system and processor, of a few bytes, that says it is `kPackageVersion` and ends
// well, followed by `text`.
std::string native_program(const std::string& text);

// The same kind of program, saying `said` (at most 127 bytes) instead.
std::string native_program_saying(const std::string& said);

// One that never ends by itself.
std::string native_program_that_hangs();

// The first 64 bytes of a program of this machine: its ELF header, nothing it points to.
std::string elf_header_only();

// Flips one byte of the stored content that begins with marker (its checksum then fails).
void damage_content(std::vector<std::uint8_t>& zip, const std::string& marker);

}  // namespace lom::updater::test
