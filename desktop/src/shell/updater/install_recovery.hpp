#pragma once
// Linux install: what the next start does with an install that was cut off.
#include <filesystem>
#include <string>

namespace lom::updater::linux_install {

// Completes what cut-off file-by-file installs left in the program's folder when their
// staged files are still the user's own and what they unpacked (else, or failing that, rolls
// them back) and clears their working folders. Folders that are not the user's own and
// marked by the program are left alone. Tells whether the program's file was replaced.
bool settle_transactions(const std::filesystem::path& program_dir, const std::string& program);

}  // namespace lom::updater::linux_install
