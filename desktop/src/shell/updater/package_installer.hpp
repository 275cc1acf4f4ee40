#pragma once
// Installs a verified update package on this platform.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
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

// Test seams of the swap of folders.
struct SwapSeams {
  // The error the exchange of folders fails with, in place of calling it (0: call it).
  int exchange_error = 0;
  // Called where the two-rename swap has moved the old folder aside and not yet the new one in.
  std::function<void()> between_renames;
};

// Linux: replaces the program's folder with the files of a ZIP archive. The archive is
// unpacked into a sibling folder first and swapped in by rename, so a failure at any
// point leaves the old files whole.
std::expected<void, std::string> install_program_archive(std::span<const std::uint8_t> archive,
                                                         const InstallTarget& target, const SwapSeams& seams = {});

// At start, for the program running from `running`: when it runs from a folder that an
// install left beside the program's folder and that folder is missing (a swap cut off
// between its renames), the old program is put back and its path returned, to be run in
// place of this copy. When it runs from the program's own folder, the folders that a cut-off
// install left beside it are removed.
std::optional<std::filesystem::path> settle_program_folder(const InstallTarget& running);

// The start-up's call: settles the running program's folder, and runs the put-back program
// in place of this process when there is one.
void settle_program_folder_at_start();

}  // namespace lom::updater
