#include "zip_fixtures.hpp"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <sys/stat.h>
#include <zip.h>

#include "temp_folder.hpp"

namespace lom::updater::test {

std::vector<std::uint8_t> make_zip(const std::vector<ZipItem>& items) {
  TempFolder folder;
  auto path = folder.path() / "package.zip";
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("zip_open failed");
  for (const auto& item : items) {
    zip_source_t* source = zip_source_buffer(archive, item.content.data(), item.content.size(), 0);
    zip_int64_t index = zip_file_add(archive, item.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) throw std::runtime_error("zip_file_add failed");
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    zip_uint32_t type = item.symlink ? S_IFLNK : S_IFREG;
    if (item.mode == 0) {
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_DOS, 0);
    } else {
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       (type | item.mode) << 16);
    }
  }
  if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
  return read_file(path);
}

namespace {

// A whole executable of a few bytes for the machine the start probe was built for (x86-64):
// the ELF header, one loadable segment over the file, then `code`.
std::string tiny_executable(const std::string& code) {
  auto probe = read_file(LOM_TEST_START_PROBE);
  Elf64_Ehdr header{};
  if (probe.size() < sizeof header) throw std::runtime_error("the start probe is not a program");
  std::memcpy(&header, probe.data(), sizeof header);
  constexpr std::uint64_t kBase = 0x400000;
  header.e_type = ET_EXEC;
  header.e_entry = kBase + sizeof(Elf64_Ehdr) + sizeof(Elf64_Phdr);
  header.e_phoff = sizeof(Elf64_Ehdr);
  header.e_shoff = 0;
  header.e_phentsize = sizeof(Elf64_Phdr);
  header.e_phnum = 1;
  header.e_shentsize = 0;
  header.e_shnum = 0;
  header.e_shstrndx = 0;
  Elf64_Phdr segment{};
  segment.p_type = PT_LOAD;
  segment.p_flags = PF_R | PF_X;
  segment.p_vaddr = segment.p_paddr = kBase;
  segment.p_filesz = segment.p_memsz = sizeof header + sizeof segment + code.size();
  segment.p_align = 0x1000;
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
  bytes.append(reinterpret_cast<const char*>(&segment), sizeof segment);
  bytes.append(code);
  return bytes;
}

}  // namespace

std::string native_program_saying(const std::string& said) {
  // write(1, said, n); exit(0); then the text.
  std::string code = {
      '\xb8', 1, 0, 0, 0,                                // mov eax, 1 (write)
      '\xbf', 1, 0, 0, 0,                                // mov edi, 1
      '\x48', '\x8d', '\x35', 16, 0, 0, 0,               // lea rsi, [rip + 16]: the text after the code
      '\xba', static_cast<char>(said.size()), 0, 0, 0,  // mov edx, n
      '\x0f', '\x05',                                   // syscall
      '\xb8', '\x3c', 0, 0, 0,                          // mov eax, 60 (exit)
      '\x31', '\xff',                                   // xor edi, edi
      '\x0f', '\x05',                                   // syscall
  };
  return tiny_executable(code + said);
}

std::string native_program(const std::string& text) {
  static const std::string program = native_program_saying(std::string(kPackageVersion) + "\n");
  return program + text;
}

std::string native_program_that_hangs() {
  // pause(), again and again: it waits for a signal to end it.
  return tiny_executable({'\xb8', '\x22', 0, 0, 0, '\x0f', '\x05', '\xeb', '\xf7'});
}

std::string elf_header_only() {
  auto probe = read_file(LOM_TEST_START_PROBE);
  return std::string(probe.begin(), probe.begin() + sizeof(Elf64_Ehdr));
}

void damage_content(std::vector<std::uint8_t>& zip, const std::string& marker) {
  auto at = std::search(zip.begin(), zip.end(), marker.begin(), marker.end());
  if (at == zip.end()) throw std::runtime_error("marker not found in the zip");
  *(at + static_cast<std::ptrdiff_t>(marker.size()) - 1) ^= 0x20;
}

}  // namespace lom::updater::test
