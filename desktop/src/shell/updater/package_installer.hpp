#pragma once
// Installs a verified update package on this platform.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>

#include "platform_target.hpp"

namespace lom::updater {

struct InstallTarget {
  // Linux: the program's folder, replaced as a whole by the package's files.
  std::filesystem::path program_dir;
  // The program's file name, which a package of the program must hold at its top.
  std::string program_file_name;
};

// Where the running program lives.
InstallTarget running_install_target();

std::expected<void, std::string> install_package(std::span<const std::uint8_t> package, const PlatformTarget& platform,
                                                 const InstallTarget& target);

// Linux: replaces the program's folder with the files of a ZIP archive. The archive is
// unpacked into a sibling folder first and swapped in by rename, so a failure at any
// point leaves the old files whole.
std::expected<void, std::string> install_program_archive(std::span<const std::uint8_t> archive,
                                                         const InstallTarget& target);

}  // namespace lom::updater
