// The program's own start-up over the stress page (pages/start), on the usual port.
#include "startup.hpp"

namespace lom {
extern const AssetTable BRIDGE_STRESS_ASSETS;
}

int main() { lom::run_with(lom::StartupOptions{&lom::BRIDGE_STRESS_ASSETS, lom::LOCAL_SERVER_PORT, false}); }
