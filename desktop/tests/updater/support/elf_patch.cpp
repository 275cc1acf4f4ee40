/*
 * Changes single fields and strings inside the bytes of a 64-bit ELF program, without moving or
 * resizing anything, so the offsets and addresses stored elsewhere in it still hold. The public
 * functions take the program by value and return the changed copy. They find their place through
 * the program headers and the dynamic section, turning loaded addresses into file offsets on the
 * way. An input that lacks what a change needs ends in a runtime_error, so a test cannot go on
 * with an unchanged program.
 */
#include "elf_patch.hpp"

#include <elf.h>

#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

namespace lom::updater::test {

namespace {

template <class T>
T read_at(const std::string& bytes, std::uint64_t offset) {
  if (offset + sizeof(T) > bytes.size()) throw std::runtime_error("the program is cut short");
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// Has no bounds check of its own: callers pass an offset from which `read_at` has already read the
// same type.
template <class T>
void write_at(std::string& bytes, std::uint64_t offset, const T& value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Each header comes with its file offset, so that a caller can write a changed one back to its
// place.
std::vector<std::pair<std::uint64_t, Elf64_Phdr>> program_headers(const std::string& bytes) {
  const auto header = read_at<Elf64_Ehdr>(bytes, 0);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) {
    throw std::runtime_error("not a 64-bit ELF program");
  }
  std::vector<std::pair<std::uint64_t, Elf64_Phdr>> found;
  for (std::uint16_t i = 0; i < header.e_phnum; ++i) {
    const std::uint64_t at = header.e_phoff + std::uint64_t{i} * header.e_phentsize;
    found.emplace_back(at, read_at<Elf64_Phdr>(bytes, at));
  }
  return found;
}

const Elf64_Phdr& segment_of_type(const std::vector<std::pair<std::uint64_t, Elf64_Phdr>>& headers,
                                  std::uint32_t type) {
  for (const auto& [at, segment] : headers) {
    if (segment.p_type == type) return segment;
  }
  throw std::runtime_error("the program has no segment of type " + std::to_string(type));
}

// The file offset of a loaded address.
std::uint64_t offset_of(const std::string& bytes, std::uint64_t address) {
  // The limit is p_filesz, not p_memsz, because memory past it is zero-filled and has no bytes in
  // the file. With p_vaddr 0x3000 and p_offset 0x2000, address 0x3010 gives offset 0x2010.
  for (const auto& [at, segment] : program_headers(bytes)) {
    if (segment.p_type == PT_LOAD && address >= segment.p_vaddr && address - segment.p_vaddr < segment.p_filesz) {
      return segment.p_offset + (address - segment.p_vaddr);
    }
  }
  throw std::runtime_error("an address the program does not load from its file");
}

std::vector<Elf64_Dyn> dynamic_entries(const std::string& bytes) {
  const auto& dynamic = segment_of_type(program_headers(bytes), PT_DYNAMIC);
  std::vector<Elf64_Dyn> entries;
  for (std::uint64_t at = dynamic.p_offset; at + sizeof(Elf64_Dyn) <= dynamic.p_offset + dynamic.p_filesz;
       at += sizeof(Elf64_Dyn)) {
    const auto entry = read_at<Elf64_Dyn>(bytes, at);
    if (entry.d_tag == DT_NULL) break;
    entries.push_back(entry);
  }
  return entries;
}

// Gives the first entry with the tag, so it does not suit DT_NEEDED, which may occur many times.
// d_val shares its storage with d_ptr, so addresses are read this way too.
std::optional<std::uint64_t> dynamic_value(const std::vector<Elf64_Dyn>& entries, std::int64_t tag) {
  for (const auto& entry : entries) {
    if (entry.d_tag == tag) return entry.d_un.d_val;
  }
  return std::nullopt;
}

std::uint64_t string_table(const std::string& bytes, const std::vector<Elf64_Dyn>& entries) {
  auto address = dynamic_value(entries, DT_STRTAB);
  if (!address) throw std::runtime_error("the program has no string table");
  return offset_of(bytes, *address);
}

// Writes `text` over the string at `at`, which must be at least as long.
void overwrite_string(std::string& bytes, std::uint64_t at, const std::string& text) {
  const std::size_t old_length = std::strlen(bytes.data() + at);
  if (text.size() > old_length) throw std::runtime_error("the new name is longer than the one it replaces");
  // The extra byte is the terminator; what is left of a longer old name stays behind it, unread.
  // Another entry that points to this same string sees the new name too.
  std::memcpy(bytes.data() + at, text.c_str(), text.size() + 1);
}

// The System V ELF hash, as symbol version records store it. The top four bits are folded back in
// and cleared at each step, so the result fits in 28 bits: "ab" gives 0x61 * 16 + 0x62 = 0x672.
std::uint32_t elf_hash(const std::string& name) {
  std::uint32_t hash = 0;
  for (unsigned char c : name) {
    hash = (hash << 4) + c;
    const std::uint32_t high = hash & 0xf0000000;
    if (high != 0) hash ^= high >> 24;
    hash &= ~high;
  }
  return hash;
}

}  // namespace

std::string without_interpreter(std::string program) {
  const auto entries = dynamic_entries(program);
  // The copy must still carry the PIE flag once its interpreter is gone, so a program without the
  // flag is refused here.
  if ((dynamic_value(entries, DT_FLAGS_1).value_or(0) & DF_1_PIE) == 0) {
    throw std::runtime_error("the program is not marked position-independent");
  }
  for (const auto& [at, segment] : program_headers(program)) {
    if (segment.p_type != PT_INTERP) continue;
    auto changed = segment;
    changed.p_type = PT_NULL;
    write_at(program, at, changed);
    return program;
  }
  throw std::runtime_error("the program has no interpreter");
}

std::string with_interpreter(std::string program, const std::string& path) {
  const auto& interpreter = segment_of_type(program_headers(program), PT_INTERP);
  overwrite_string(program, interpreter.p_offset, path);
  return program;
}

std::string needing_library(std::string program, const std::string& library) {
  const auto entries = dynamic_entries(program);
  const auto strings = string_table(program, entries);
  for (const auto& entry : entries) {
    if (entry.d_tag != DT_NEEDED) continue;
    const auto at = strings + entry.d_un.d_val;
    // A shorter name has no room and the next one is tried: "libnowhere.so.1" has 15 characters,
    // so "libc.so.6" with 9 is passed over.
    if (std::strlen(program.data() + at) < library.size()) continue;
    overwrite_string(program, at, library);
    return program;
  }
  throw std::runtime_error("the program needs no library with a name that long");
}

std::string needing_c_library_version(std::string program, const std::string& version) {
  const auto entries = dynamic_entries(program);
  const auto strings = string_table(program, entries);
  auto address = dynamic_value(entries, DT_VERNEED);
  auto count = dynamic_value(entries, DT_VERNEEDNUM);
  if (!address || !count) throw std::runtime_error("the program needs no symbol versions");
  std::uint64_t need_at = offset_of(program, *address);
  // The records form a chain: vn_aux and vn_next count from the start of their own record,
  // vna_next from its own entry, and the names are offsets into the string table.
  for (std::uint64_t n = 0; n < *count; ++n) {
    const auto need = read_at<Elf64_Verneed>(program, need_at);
    if (std::string(program.data() + strings + need.vn_file) == "libc.so.6") {
      std::uint64_t aux_at = need_at + need.vn_aux;
      for (std::uint16_t i = 0; i < need.vn_cnt; ++i) {
        auto aux = read_at<Elf64_Vernaux>(program, aux_at);
        const std::string name = program.data() + strings + aux.vna_name;
        if (name.starts_with("GLIBC_2.") && name.size() >= version.size()) {
          overwrite_string(program, strings + aux.vna_name, version);
          // The loader compares hashes as well as names, so the stored hash has to follow the new
          // name.
          aux.vna_hash = elf_hash(version);
          // A missing version that is marked weak is not fatal to the loader, so the mark is
          // cleared to make the start fail.
          aux.vna_flags &= static_cast<std::uint16_t>(~VER_FLG_WEAK);
          write_at(program, aux_at, aux);
          return program;
        }
        aux_at += aux.vna_next;
      }
    }
    need_at += need.vn_next;
  }
  throw std::runtime_error("the program needs no C library version with a name that long");
}

}  // namespace lom::updater::test
