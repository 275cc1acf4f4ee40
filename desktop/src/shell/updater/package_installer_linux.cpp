// Linux: the package is a ZIP archive of the program's folder.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "package_installer.hpp"
#include "update_log.hpp"

namespace lom::updater {

InstallTarget running_install_target() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  // A second update in one run: the running file was replaced by the first.
  static constexpr std::string_view kDeleted = " (deleted)";
  if (std::string name = exe.string(); name.ends_with(kDeleted)) {
    exe = name.substr(0, name.size() - kDeleted.size());
  }
  return InstallTarget{exe.parent_path(), exe.filename().string()};
}

std::expected<void, std::string> install_package(std::span<const std::uint8_t> package, const std::string& version,
                                                 const PlatformTarget&, const InstallTarget& target) {
  static constexpr std::array<std::uint8_t, 4> kZipMagic{'P', 'K', 3, 4};
  if (package.size() < kZipMagic.size() || !std::equal(kZipMagic.begin(), kZipMagic.end(), package.begin())) {
    return std::unexpected("the update package is not a ZIP archive of the program");
  }
  if (target.program_dir.empty()) return std::unexpected("the program's own folder cannot be found");
  return install_program_archive(package, version, target);
}

void settle_program_folder_at_start() {
  std::optional<std::filesystem::path> program;
  try {
    program = settle_program_folder(running_install_target());
  } catch (const std::exception& e) {
    log_update(std::string("start: the program's folder could not be checked: ") + e.what());
    return;  // a folder that cannot be read: the program starts as it is
  }
  if (!program) return;
  // This copy is not the program now at the program's path (it sits in a folder that the
  // next start removes, or its file was replaced by the completed install): run that one,
  // with the same arguments, in place of it.
  std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
  std::vector<char*> argv;
  for (std::size_t start = 0; start < all.size();) {
    argv.push_back(all.data() + start);
    start = all.find('\0', start);
    if (start == std::string::npos) break;
    ++start;
  }
  std::string path = program->string();
  if (argv.empty()) argv.push_back(path.data());
  argv.push_back(nullptr);
  log_update("start: running `" + path + "` in place of this copy");
  ::execv(path.c_str(), argv.data());
  // Not started: this copy runs on, the program's folder is whole again either way.
  log_update("start: `" + path + "` could not be run, this copy goes on: " + std::strerror(errno));
}

}  // namespace lom::updater
