/*
 * Answers questions about the program's identity from strings copied out of the context when the
 * service is made. The handler compares the command with the names it knows, replies exactly once
 * on a match and returns true. For another command it returns false without replying, so the
 * caller can tell that the call is still unanswered.
 */
#include "app_service.hpp"

#include "app_context.hpp"

namespace lom::shell {
namespace {

// The version of this window shell itself.
constexpr const char* kToolkitVersion = "1.0.0";

class AppService final : public Service {
 public:
  // The three texts are copies, so a reply never reads the context again and a later change to it
  // would not show here.
  explicit AppService(const AppContext& context)
      : version_(context.config.version),
        name_(context.config.product_name),
        identifier_(context.config.identifier) {}

  std::string name() const override { return "app"; }

  bool handle(ServiceCall& call) override {
    if (call.command == "version") {
      call.reply(nlohmann::ordered_json(version_));
    } else if (call.command == "name") {
      call.reply(nlohmann::ordered_json(name_));
    } else if (call.command == "identifier") {
      call.reply(nlohmann::ordered_json(identifier_));
    } else if (call.command == "toolkit_version") {
      call.reply(nlohmann::ordered_json(kToolkitVersion));
    } else if (call.command == "bundle_type") {
      call.reply(nlohmann::ordered_json(nullptr));  // not an installed bundle kind of this platform
    } else if (call.command == "supports_multiple_windows") {
      call.reply(nlohmann::ordered_json(false));
    } else {
      return false;
    }
    return true;
  }

 private:
  std::string version_, name_, identifier_;
};

}  // namespace

std::unique_ptr<Service> make_app_service(const AppContext& context) {
  return std::make_unique<AppService>(context);
}

}  // namespace lom::shell
