#pragma once
// Linux install: whether a file is a program this machine can start.
#include <expected>
#include <filesystem>
#include <string>

namespace lom::updater::linux_install {

// A whole ELF executable of this system and processor: its program headers inside the file,
// every loadable segment's bytes inside it, a loadable segment holding the entry point, and,
// for a position-independent file, an interpreter or the PIE flag (a shared library has
// neither). Static and static-PIE programs pass. Else why not, to be said in a refusal.
std::expected<void, std::string> check_program(const std::filesystem::path& file);

}  // namespace lom::updater::linux_install
