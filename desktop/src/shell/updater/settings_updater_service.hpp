#pragma once
// The updater service over plain settings (the context glue and the tests build it).
#include <memory>

#include "../shell.hpp"
#include "update_flow.hpp"

namespace lom::updater {

// Commands: check → the update with its handle `rid`, or null; download {onEvent, rid}
// → the handle of the verified bytes; install {updateRid, bytesRid} or {rid} (the
// update's last download) → null;
// download_and_install {onEvent, rid} → null. Each runs on a worker thread.
std::unique_ptr<shell::Service> make_updater_service(UpdaterSettings settings);

}  // namespace lom::updater
