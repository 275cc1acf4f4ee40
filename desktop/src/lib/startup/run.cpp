#include "startup.hpp"

namespace lom {

void run() { run_with(StartupOptions{&EMBEDDED_ASSETS, LOCAL_SERVER_PORT, false}); }

}  // namespace lom
