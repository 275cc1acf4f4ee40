#pragma once
// Whether WebKitWebDriver started this process. The driver starts the program
// with --automation and names, in WEBKIT_INSPECTOR_SERVER, the inspector server
// it will connect to; a session is accepted only then, and only over loopback.
#include <string>
#include <string_view>
#include <vector>

namespace lom::shell {

// `args`: the program's arguments after its own name; `inspector_server`: the
// value of WEBKIT_INSPECTOR_SERVER ("127.0.0.1:port"), empty when unset.
bool automation_requested(const std::vector<std::string>& args, std::string_view inspector_server);

}  // namespace lom::shell
