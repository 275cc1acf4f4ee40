#pragma once
// Linux install: whether a file is a program this machine can start.
#include <chrono>
#include <expected>
#include <filesystem>
#include <string>

namespace lom::updater::linux_install {

// A whole ELF executable of this system and processor: its program headers inside the file,
// every loadable segment's bytes inside it, a loadable segment holding the entry point, and,
// for a position-independent file, an interpreter or the PIE flag (a shared library has
// neither). Static and static-PIE programs pass. Else why not, to be said in a refusal.
std::expected<void, std::string> check_program(const std::filesystem::path& file);

// How long a program may take to answer its check mode: a cold start of a large program
// from a slow disk takes a few seconds.
inline constexpr std::chrono::milliseconds kStartCheckLimit{15000};

// Starts the program once in its check mode, from where it lies, with this process's
// environment (the one it will run in): it must end by itself with exit code 0 within
// `limit`, having said `version`. The file check above only reads the file; this proves
// that its interpreter, its libraries and the symbol versions it needs are on this machine.
// An empty `version` takes any it says (a plan written before plans kept the version).
// Else why not, to be said in a refusal.
std::expected<void, std::string> check_program_starts(const std::filesystem::path& file, const std::string& version,
                                                      std::chrono::milliseconds limit = kStartCheckLimit);

}  // namespace lom::updater::linux_install
