/*
 * Fixes the running build's target by preprocessor branches, with no probing at run time, and
 * derives the lookup keys from it: windows-x86_64 with kind nsis gives windows-x86_64, then
 * windows-x86_64-nsis.
 */
#include "platform_target.hpp"

namespace lom::updater {

PlatformTarget running_platform_target() {
#if defined(_WIN32)
  PlatformTarget target{"windows-x86_64", std::nullopt};
#if defined(LOM_WINDOWS_INSTALLER_KIND)
  // Set by the installer build: "nsis" or "msi".
  target.installer_kind = LOM_WINDOWS_INSTALLER_KIND;
#endif
  return target;
#else
  return PlatformTarget{"linux-x86_64", "tar"};
#endif
}

std::vector<std::string> platform_keys(const PlatformTarget& target) {
  if (!target.installer_kind) return {target.target};
  return {target.target, target.target + "-" + *target.installer_kind};
}

}  // namespace lom::updater
