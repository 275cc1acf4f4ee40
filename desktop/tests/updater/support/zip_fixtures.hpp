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

// A program file this machine can start the way the update checks it: a whole executable of
// this system and processor, of a few bytes, followed by `text`.
std::string native_program(const std::string& text);

// The first 64 bytes of a program of this machine: its ELF header, nothing it points to.
std::string elf_header_only();

// Flips one byte of the stored content that begins with marker (its checksum then fails).
void damage_content(std::vector<std::uint8_t>& zip, const std::string& marker);

}  // namespace lom::updater::test
