// The shell's updater, set up from the application context.
#include "updater_service.hpp"

#include "app_context.hpp"
#include "settings_updater_service.hpp"

namespace lom {

std::unique_ptr<shell::Service> make_updater_service(const AppContext& context) {
  updater::UpdaterSettings settings;
  settings.endpoints.assign(context.config.updater.endpoints.begin(), context.config.updater.endpoints.end());
  settings.pubkey = std::string(context.config.updater.pubkey);
  settings.current_version = std::string(context.config.version);
  return updater::make_updater_service(std::move(settings));
}

}  // namespace lom
