#pragma once
// The shell's own first script in every top-frame page: the internal bridge
// object `window.__LOM_SHELL_INTERNALS__` (invoke, callbacks). It holds the
// bridge key only on pages whose origin the grants name, so a key can never be
// learnt by a page that could pass it on to a frame of another origin.
#include <string>
#include <string_view>
#include <vector>

namespace lom::shell {

// The name of the web view's message handler the script posts to.
inline constexpr const char* kBridgeHandlerName = "lomShell";

// A fresh random key of this process (128 bits, hex).
std::string make_bridge_key();

// `origins`: "scheme://host[:port]" of the pages that may hold the key.
std::string bridge_internals_script(std::string_view key, const std::vector<std::string>& origins);

}  // namespace lom::shell
