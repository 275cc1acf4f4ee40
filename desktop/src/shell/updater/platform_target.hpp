#pragma once
// Which entry of the manifest's `platforms` object belongs to this build.
#include <optional>
#include <string>
#include <vector>

namespace lom::updater {

struct PlatformTarget {
  std::string target;                         // operating system "-" processor, e.g. "windows-x86_64"
  std::optional<std::string> installer_kind;  // "nsis", "msi", "tar"; none when unknown
};

// The target of the running build (chosen at compile time).
PlatformTarget running_platform_target();

// The keys tried, in order: the plain target first, then with the installer kind appended.
std::vector<std::string> platform_keys(const PlatformTarget& target);

}  // namespace lom::updater
