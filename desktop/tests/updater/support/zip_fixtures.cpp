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

std::string native_program(const std::string& text) {
  // Header, one loadable segment over the file and its code (exit 0 on x86-64), for the
  // machine the start probe was built for.
  static const std::string program = [] {
    auto probe = read_file(LOM_TEST_START_PROBE);
    Elf64_Ehdr header{};
    if (probe.size() < sizeof header) throw std::runtime_error("the start probe is not a program");
    std::memcpy(&header, probe.data(), sizeof header);
    const unsigned char code[] = {0xb8, 0x3c, 0, 0, 0, 0x31, 0xff, 0x0f, 0x05};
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
    segment.p_filesz = segment.p_memsz = sizeof header + sizeof segment + sizeof code;
    segment.p_align = 0x1000;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(&segment), sizeof segment);
    bytes.append(reinterpret_cast<const char*>(code), sizeof code);
    return bytes;
  }();
  return program + text;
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
