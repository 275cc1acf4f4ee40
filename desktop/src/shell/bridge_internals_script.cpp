#include "bridge_internals_script.hpp"

#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

namespace lom::shell {

std::string make_bridge_key() {
  std::random_device device;  // the kernel's random source
  std::string key;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
    key += part;
  }
  return key;
}

std::string bridge_internals_script(std::string_view key, const std::vector<std::string>& origins) {
  std::string script = R"JS((function () {
  "use strict";
  if (window.__LOM_SHELL_INTERNALS__) return;
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.@HANDLER@;
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  const key = @ORIGINS@.includes(window.location.origin) ? @KEY@ : "";
  const callbacks = new Map();
  let nextCallback = 1;

  function transformCallback(callback, once) {
    const id = nextCallback++;
    callbacks.set(id, { callback, once: once === true });
    return id;
  }
  function unregisterCallback(id) {
    callbacks.delete(id);
  }
  function runCallback(id, message) {
    const entry = callbacks.get(id);
    if (entry) {
      if (entry.once) callbacks.delete(id);
      entry.callback(message);
      return;
    }
    const fallback = window["_" + id];
    if (typeof fallback === "function") fallback(message);
  }
  function invoke(command, args) {
    let body;
    try {
      body = JSON.stringify({ key, cmd: String(command), args: args === undefined ? {} : args });
    } catch (error) {
      return Promise.reject(String((error && error.message) || error));
    }
    return post(body).then(
      (answer) => {
        const parsed = JSON.parse(answer);
        if (parsed.ok) return parsed.value;
        throw parsed.error;
      },
      (error) => {
        throw String((error && error.message) || error);
      });
  }
  Object.defineProperty(window, "__LOM_SHELL_INTERNALS__", {
    value: Object.freeze({ invoke, transformCallback, unregisterCallback, runCallback }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
)JS";
  auto replace = [&](std::string_view mark, const std::string& with) {
    auto at = script.find(mark);
    script.replace(at, mark.size(), with);
  };
  replace("@HANDLER@", kBridgeHandlerName);
  replace("@ORIGINS@", nlohmann::json(origins).dump());
  replace("@KEY@", nlohmann::json(std::string(key)).dump());
  return script;
}

}  // namespace lom::shell
