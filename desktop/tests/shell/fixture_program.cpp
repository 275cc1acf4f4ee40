// The program's start-up over the test pages. For tests only:
//   LOM_SHELL_TEST_PORT=N          the local server's port (default 1430)
//   LOM_SHELL_TEST_FAIL_CONTEXT=1  the context thread fails
#include <cstdlib>
#include <string>

#include "startup.hpp"

namespace lom {
extern const AssetTable SHELL_FIXTURE_ASSETS;
}

int main() {
  lom::StartupOptions options{&lom::SHELL_FIXTURE_ASSETS, lom::LOCAL_SERVER_PORT, false};
  if (const char* port = std::getenv("LOM_SHELL_TEST_PORT")) options.port = static_cast<std::uint16_t>(std::stoi(port));
  if (const char* fail = std::getenv("LOM_SHELL_TEST_FAIL_CONTEXT")) options.fail_context = std::string(fail) == "1";
  lom::run_with(options);
}
