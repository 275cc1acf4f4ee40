/*
 * Answers the permission questions with a fixed grant and passes notifications on to the desktop.
 * A notify or show call is checked first, and its reply is then sent from the notifier's callback.
 * So a true result from the handler means that the command was recognised, not that the
 * notification was raised.
 */
#include "notification_service.hpp"

#include "app_context.hpp"
#include "desktop_notifier.hpp"

namespace lom::shell {
namespace {

// A desktop program needs no permission of its own to notify: the desktop's
// own settings decide what is shown.
constexpr const char* kGranted = "granted";

class NotificationService final : public Service {
 public:
  explicit NotificationService(const AppContext& context) : app_name_(context.config.product_name) {}

  std::string name() const override { return "notification"; }

  bool handle(ServiceCall& call) override {
    if (call.command == "is_permission_granted") {
      call.reply(nlohmann::ordered_json(true));
    } else if (call.command == "request_permission" || call.command == "permission_state") {
      call.reply(nlohmann::ordered_json(kGranted));
    } else if (call.command == "check_permissions") {
      call.reply(nlohmann::ordered_json{{"display", kGranted}});
    } else if (call.command == "notify" || call.command == "show") {
      const auto& args = call.args;
      const nlohmann::json* options = nullptr;
      // Stays null unless options is an object, so the next test covers absent options and a bad
      // title with one message.
      if (args.is_object() && args.contains("options") && args["options"].is_object()) options = &args["options"];
      if (!options || !options->contains("title") || !(*options)["title"].is_string()) {
        call.reply(command_error("command " + call.command + " missing required key options.title"));
        return true;
      }
      std::string title = (*options)["title"].get<std::string>();
      // Only the title is required: a body that is missing or not a string becomes an empty text,
      // not an error.
      std::string body = options->contains("body") && (*options)["body"].is_string()
                             ? (*options)["body"].get<std::string>()
                             : std::string();
      // The callback holds its own copy of the reply function and no reference to the call,
      // because it may run after this handler has returned.
      send_desktop_notification(app_name_, title, body, [reply = call.reply](std::optional<std::string> failed) {
        if (failed) {
          reply(command_error(*failed));
        } else {
          reply(nlohmann::ordered_json(nullptr));
        }
      });
    } else {
      return false;
    }
    return true;
  }

 private:
  std::string app_name_;
};

}  // namespace

std::unique_ptr<Service> make_notification_service(const AppContext& context) {
  return std::make_unique<NotificationService>(context);
}

}  // namespace lom::shell
