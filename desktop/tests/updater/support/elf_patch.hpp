#pragma once
// Copies of a real dynamically linked program that this machine cannot start, as a release
// built elsewhere would be: the file check passes each, only starting them fails.
#include <string>

namespace lom::updater::test {

// Its interpreter's program header made PT_NULL, its PIE flag kept: the kernel starts it
// without a loader, and it crashes.
std::string without_interpreter(std::string program);

// Its interpreter named `path` (no longer than the one it names): exec fails.
std::string with_interpreter(std::string program, const std::string& path);

// One of its needed libraries named `library` instead: the loader does not find it.
std::string needing_library(std::string program, const std::string& library);

// One of the C library's symbol versions it needs named `version` (e.g. "GLIBC_2.99"),
// its hash made to match: the loader finds no such version.
std::string needing_c_library_version(std::string program, const std::string& version);

}  // namespace lom::updater::test
