// Keep-awake on Windows: the thread's execution state. Built on Windows only.
#include <windows.h>

#include "keep_awake.hpp"

namespace lom {
namespace {

// The system's text for a last-error code, with the code.
std::string describe_last_error(DWORD code) {
  char* text = nullptr;
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length > 0 ? std::string(text, length) : std::string("unknown error");
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
    message.pop_back();
  }
  return message + " (os error " + std::to_string(code) + ")";
}

class ExecutionStateRequest final : public KeepAwakeRequest {
 public:
  explicit ExecutionStateRequest(EXECUTION_STATE previous) : previous_(previous) {}
  // ES_CONTINUOUS with the remembered state replaces ours; without it the
  // call would only reset the idle timers and the request would stay.
  ~ExecutionStateRequest() override { SetThreadExecutionState(ES_CONTINUOUS | previous_); }

 private:
  EXECUTION_STATE previous_;
};

class ExecutionStateFacility final : public KeepAwakeFacility {
 public:
  std::expected<std::unique_ptr<KeepAwakeRequest>, std::string> request(const KeepAwakeOptions& options) override {
    EXECUTION_STATE flags = ES_CONTINUOUS;
    if (options.display_required) flags |= ES_DISPLAY_REQUIRED;
    if (options.system_required) flags |= ES_SYSTEM_REQUIRED;
    if (options.away_mode) flags |= ES_AWAYMODE_REQUIRED;
    const EXECUTION_STATE previous = SetThreadExecutionState(flags);
    if (previous == 0) return std::unexpected(describe_last_error(GetLastError()));
    return std::make_unique<ExecutionStateRequest>(previous);
  }
};

}  // namespace

KeepAwakeFacility& platform_keep_awake_facility() {
  static ExecutionStateFacility facility;
  return facility;
}

}  // namespace lom
