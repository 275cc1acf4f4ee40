// A build without LOM_WEBDRIVER_AUTOMATION (a release): no automation at all.
#include "webdriver_automation.hpp"

namespace lom::shell {

std::unique_ptr<WebDriverAutomation> WebDriverAutomation::for_this_process(std::string, std::string) {
  return nullptr;
}

}  // namespace lom::shell
