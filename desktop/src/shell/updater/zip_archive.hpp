#pragma once
// A ZIP archive read from memory (libzip), unpacked only below a given folder.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace lom::updater {

class ZipArchive {
 public:
  struct Entry {
    std::uint64_t index = 0;
    std::string name;                 // as stored
    std::filesystem::path relative;   // checked: relative, no ".." component
    bool directory = false;
    bool symlink = false;
    unsigned mode = 0;                // permission bits; 0 when the archive has none
  };

  // The bytes must outlive the archive.
  static std::expected<ZipArchive, std::string> open(std::span<const std::uint8_t> bytes);

  const std::vector<Entry>& entries() const { return entries_; }

  // An entry's bytes (a link's target).
  std::expected<std::string, std::string> read(const Entry& entry) const;
  // Writes one entry below root (its folders made as needed).
  std::expected<void, std::string> extract(const Entry& entry, const std::filesystem::path& root) const;
  // Writes every entry below root, calling `after_each` once each is written.
  std::expected<void, std::string> extract_all(const std::filesystem::path& root,
                                               const std::function<void(const Entry&)>& after_each = {}) const;

 private:
  struct Closer {
    void operator()(zip* archive) const;
  };
  std::unique_ptr<zip, Closer> archive_;
  std::vector<Entry> entries_;
};

// Why a write failed, a full disk said as such.
std::string write_error_text(int error);

// The path of an entry name when it stays below the folder it is unpacked into.
std::optional<std::filesystem::path> safe_entry_path(std::string_view name);

}  // namespace lom::updater
