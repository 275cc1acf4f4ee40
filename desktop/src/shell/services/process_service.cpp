/*
 * Lets a page end or restart the program. The reply is sent before the application is told to act,
 * so the page's call is answered first. Without an application in the call, the reply is all that
 * happens.
 */
#include "process_service.hpp"

#include <climits>

namespace lom::shell {
namespace {

class ProcessService final : public Service {
 public:
  std::string name() const override { return "process"; }

  bool handle(ServiceCall& call) override {
    if (call.command == "exit") {
      int code = 0;
      const auto& args = call.args;
      if (args.is_object() && args.contains("code") && !args["code"].is_null()) {
        // The value is compared as a long long before it is narrowed to int, so 3000000000 is
        // refused, not wrapped. A missing or null code means 0.
        if (!args["code"].is_number_integer() || args["code"].get<long long>() < INT_MIN ||
            args["code"].get<long long>() > INT_MAX) {
          call.reply(command_error("invalid args `code` for command `exit`: invalid type: expected i32"));
          return true;
        }
        code = args["code"].get<int>();
      }
      call.reply(nlohmann::ordered_json(nullptr));
      if (call.app) call.app->exit(code);
    } else if (call.command == "restart") {
      call.reply(nlohmann::ordered_json(nullptr));
      if (call.app) call.app->restart();
    } else {
      return false;
    }
    return true;
  }
};

}  // namespace

std::unique_ptr<Service> make_process_service() { return std::make_unique<ProcessService>(); }

}  // namespace lom::shell
