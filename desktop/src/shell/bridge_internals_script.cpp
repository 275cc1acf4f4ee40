/*
 * Produces the JavaScript through which a page calls the shell, and the random key that its calls
 * carry. The script is a template whose three marks are filled with the handler name, the
 * permitted origins and the key. In the page, invoke stores a promise under a call number and
 * posts load token, number and JSON body as one string; answer uses the same token and number to
 * find that promise and settle it.
 */
#include "bridge_internals_script.hpp"

#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

namespace lom::shell {

std::string make_bridge_key() {
  std::random_device device;  // the kernel's random source
  std::string key;
  // Four 32-bit draws, each padded to eight digits, make 32 characters; unpadded, a draw of 0x1f
  // would add only two. The ninth byte of part holds the terminator.
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
    key += part;
  }
  return key;
}

std::string bridge_internals_script(std::string_view key, const std::vector<std::string>& origins) {
  // A page of another origin still gets the object, but with an empty key, which
  // BridgeRouter::receive never counts as valid. A second run in the same page returns early and
  // so keeps the first object with its pending calls.
  std::string script = R"JS((function () {
  "use strict";
  if (window.__LOM_SHELL_INTERNALS__) return;
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.@HANDLER@;
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  const parse = JSON.parse;
  const stringify = JSON.stringify;
  const key = @ORIGINS@.includes(window.location.origin) ? @KEY@ : "";
  // This page load's own token: the shell addresses each answer with it and the
  // call's number, and an answer meant for an earlier page is never taken here.
  const load = Array.from(crypto.getRandomValues(new Uint8Array(16)), (byte) =>
    byte.toString(16).padStart(2, "0")).join("");
  const callbacks = new Map();
  const waiting = new Map();
  let nextCallback = 1;
  let nextCall = 1;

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
      body = stringify({ key, cmd: String(command), args: args === undefined ? {} : args });
    } catch (error) {
      return Promise.reject(String((error && error.message) || error));
    }
    const call = nextCall++;
    return new Promise((resolve, reject) => {
      waiting.set(call, { resolve, reject });
      try {
        post(load + ":" + call + ":" + body);
      } catch (error) {
        waiting.delete(call);
        reject(String((error && error.message) || error));
      }
    });
  }
  // The shell's answer to one call, as the text {"ok":…,"value"|"error":…}.
  function answer(to, call, text) {
    if (to !== load) return;
    const entry = waiting.get(call);
    if (!entry) return;
    waiting.delete(call);
    let parsed;
    try {
      parsed = parse(text);
    } catch (error) {
      entry.reject(String((error && error.message) || error));
      return;
    }
    if (parsed.ok) entry.resolve(parsed.value);
    else entry.reject(parsed.error);
  }
  Object.defineProperty(window, "__LOM_SHELL_INTERNALS__", {
    value: Object.freeze({ invoke, transformCallback, unregisterCallback, runCallback, answer }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
)JS";
  // Only the first occurrence is replaced, so each mark must stand exactly once in the template;
  // for a missing mark find gives npos and replace throws std::out_of_range.
  auto replace = [&](std::string_view mark, const std::string& with) {
    auto at = script.find(mark);
    script.replace(at, mark.size(), with);
  };
  replace("@HANDLER@", kBridgeHandlerName);
  // dump() writes origins and key as JSON, which serves as JavaScript literals with quotes and
  // backslashes escaped. The handler name goes in bare, as a property name, so it must be a valid
  // identifier.
  replace("@ORIGINS@", nlohmann::json(origins).dump());
  replace("@KEY@", nlohmann::json(std::string(key)).dump());
  return script;
}

}  // namespace lom::shell
