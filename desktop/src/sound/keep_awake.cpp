/*
 * Holds at most one keep-awake request under the guard's lock: enabling twice keeps the first, and
 * disabling with none held still answers false.
 */
#include "keep_awake.hpp"

namespace lom {

std::string keep_awake_failure(std::string_view description) {
  std::string message(KEEP_AWAKE_FAILED_MESSAGE);
  // The message must contain "{}", since replace throws when find returns npos.
  message.replace(message.find("{}"), 2, description);
  return message;
}

CommandResult set_keep_awake(KeepAwakeGuard& guard, KeepAwakeFacility& facility, bool enable) {
  auto held = guard.lock();
  if (!held) return command_error(std::string(KEEP_AWAKE_POISONED_MESSAGE));
  std::unique_ptr<KeepAwakeRequest>& request = **held;
  if (enable) {
    if (request) return true;
    auto made = facility.request(KeepAwakeOptions{});
    if (!made) return command_error(keep_awake_failure(made.error()));
    // Reached only on success; after a refusal the pointer stays null and the next enable asks
    // again.
    request = std::move(*made);
    return true;
  }
  request.reset();
  return false;
}

CommandResult set_keep_awake(bool enable) {
  return set_keep_awake(KEEP_AWAKE_GUARD, platform_keep_awake_facility(), enable);
}

}  // namespace lom
