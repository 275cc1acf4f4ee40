#pragma once
// Keeps the display on and the system from sleeping while the order alarm is
// armed. One request at a time, process-wide, held until released.
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "command_result.hpp"
#include "poisonable_mutex.hpp"

namespace lom {

inline constexpr std::string_view KEEP_AWAKE_POISONED_MESSAGE = "starea keep-awake e coruptă";
// The facility's description of its failure goes in place of "{}".
inline constexpr std::string_view KEEP_AWAKE_FAILED_MESSAGE = "aserțiunea de putere a eșuat: {}";

struct KeepAwakeOptions {
  bool display_required = true;
  bool system_required = true;
  bool away_mode = false;
  std::string reason = "Alarmă comenzi viniete — așteaptă comenzi noi";
  std::string application_name = "LOM";
  std::string identifier = "ro.lom.app";
};

// A held request; destroying it releases it.
class KeepAwakeRequest {
 public:
  virtual ~KeepAwakeRequest() = default;
};

// The platform's keep-awake facility (execution state on Windows, D-Bus
// inhibitors on Linux).
class KeepAwakeFacility {
 public:
  virtual ~KeepAwakeFacility() = default;
  // The held request, or the facility's description of why it was refused.
  virtual std::expected<std::unique_ptr<KeepAwakeRequest>, std::string> request(const KeepAwakeOptions& options) = 0;
};

using KeepAwakeGuard = PoisonableMutex<std::unique_ptr<KeepAwakeRequest>>;

// The process-wide guard around the held request. Never destroyed: a held
// request lapses with the process.
inline KeepAwakeGuard& KEEP_AWAKE_GUARD = *new KeepAwakeGuard;

// KEEP_AWAKE_FAILED_MESSAGE with the facility's description in place of "{}".
std::string keep_awake_failure(std::string_view description);

// This platform's facility, made once.
KeepAwakeFacility& platform_keep_awake_facility();

// Takes (true) or releases (false) the request; answers the resulting state as
// a JSON boolean, or a message.
CommandResult set_keep_awake(bool enable);
CommandResult set_keep_awake(KeepAwakeGuard& guard, KeepAwakeFacility& facility, bool enable);

}  // namespace lom
