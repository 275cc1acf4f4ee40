#include "shell/updater/package_installer.hpp"
#include "startup.hpp"

namespace lom {

void run() {
  // Before anything else: a self-update cut off between its renames is mended here.
  updater::settle_program_folder_at_start();
  run_with(StartupOptions{&EMBEDDED_ASSETS, LOCAL_SERVER_PORT, false});
}

}  // namespace lom
