#include "zip_fixtures.hpp"

#include <algorithm>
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
  static const std::string header = [] {
    auto probe = read_file(LOM_TEST_START_PROBE);
    if (probe.size() < 64) throw std::runtime_error("the start probe is not a program");
    return std::string(probe.begin(), probe.begin() + 64);
  }();
  return header + text;
}

void damage_content(std::vector<std::uint8_t>& zip, const std::string& marker) {
  auto at = std::search(zip.begin(), zip.end(), marker.begin(), marker.end());
  if (at == zip.end()) throw std::runtime_error("marker not found in the zip");
  *(at + static_cast<std::ptrdiff_t>(marker.size()) - 1) ^= 0x20;
}

}  // namespace lom::updater::test
