#pragma once
// Installs a verified update package on this platform.
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform_target.hpp"

namespace lom::updater {

struct InstallTarget {
  // Linux: the program's folder. Only what the program put there is replaced: the whole
  // folder when it holds nothing else, else the program's own files one by one.
  std::filesystem::path program_dir;
  // The program's file name, which a package of the program must hold at its top.
  std::string program_file_name;
};

// Where the running program lives.
InstallTarget running_install_target();

// `version`: the manifest's, which the package's program must say it is (Linux).
std::expected<void, std::string> install_package(std::span<const std::uint8_t> package, const std::string& version,
                                                 const PlatformTarget& platform, const InstallTarget& target);

// Test seams of the install.
struct SwapSeams {
  // The error the exchange of folders fails with, in place of calling it (0: call it).
  int exchange_error = 0;
  // Called after each step of the install ("unpacked", "exchanged", "planned", "step N",
  // "all in"), where a test may cut it off.
  std::function<void(std::string_view step)> at_step;
  // How long the new program may take to answer its check mode (0: the usual time).
  std::chrono::milliseconds start_check_limit{0};
};

// The program's record, in its folder, of the entries its last install put there.
std::string install_record_name(const std::string& program_file_name);

// Linux: puts the files of a ZIP archive of the program in the program's folder. Only the
// program's own entries are replaced: the previous install's record, else (a folder the
// user unpacked) the entries of the package. A folder that holds nothing else is swapped
// whole where the file system can exchange folders; otherwise the entries are replaced one
// by one, each by a rename, following a plan kept beside them, so that the program's path
// holds a whole program at every instant and a cut-off install is completed at the next
// start. Before anything is swapped, the new program is started once in its check mode and
// must say it is `version`. A failure before the end leaves the old files whole.
std::expected<void, std::string> install_program_archive(std::span<const std::uint8_t> archive,
                                                         const std::string& version, const InstallTarget& target,
                                                         const SwapSeams& seams = {});

// At start, for the program running from `running`: when it runs from its own folder, an
// install cut off there is completed (or, failing that, rolled back) and what it left is
// removed; the program's path is returned when its file was replaced meanwhile, to be run in
// place of this copy. When it runs from a folder that an older install left beside the
// program's folder and that folder is missing (a swap cut off between its renames), the old
// program is put back and its path returned.
std::optional<std::filesystem::path> settle_program_folder(const InstallTarget& running);

// The start-up's call: settles the running program's folder, and runs the put-back program
// in place of this process when there is one.
void settle_program_folder_at_start();

}  // namespace lom::updater
