/*
 * Hands URLs to the system's default handler and shows files in the file manager. Both commands
 * check their arguments, then call the system, and reply with null on success or with the error
 * text. The page script feeds the first of them: it turns a qualifying click into an open_url
 * call, so a clicked link passes the same scope check as a direct call.
 */
#include "opener_service.hpp"

#include <filesystem>
#include <system_error>

#include "app_context.hpp"
#include "system_opener.hpp"

namespace lom::shell {
namespace {

// A primary click the page has not handled, without meta or alt, on a link
// (nearest "A" on the composed path) with an href, aimed at a new window
// ("_blank", or ctrl/shift held), with a scheme the system should handle.
constexpr std::string_view kLinkInterception = R"JS((function () {
  "use strict";
  window.addEventListener("click", function (event) {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.composedPath().find(
      (node) => node instanceof Node && node.nodeName.toUpperCase() === "A");
    if (!link || !link.href) return;
    if (!(link.target === "_blank" || event.ctrlKey || event.shiftKey)) return;
    let url;
    try {
      url = new URL(link.href);
    } catch (_) {
      return;
    }
    if (!["http:", "https:", "mailto:", "tel:"].includes(url.protocol)) return;
    event.preventDefault();
    window.__LOM_SHELL_INTERNALS__
      .invoke("plugin:opener|open_url", { url: url.toString() })
      .catch(() => {});
  });
})();
)JS";

class OpenerService final : public Service {
 public:
  // The context is held by reference and must outlive this service; the options are copied.
  OpenerService(const AppContext& context, OpenerOptions options) : context_(context), options_(options) {}

  std::string name() const override { return "opener"; }

  // With interception off the script is empty, and link clicks keep the page's normal behaviour.
  std::string_view init_script() const override {
    return options_.intercept_links ? kLinkInterception : std::string_view{};
  }

  bool handle(ServiceCall& call) override {
    const auto& args = call.args;
    if (call.command == "open_url") {
      if (!args.is_object() || !args.contains("url") || !args["url"].is_string()) {
        return call.reply(command_error("command open_url missing required key url")), true;
      }
      std::string url = args["url"].get<std::string>();
      // The scope check has to come before the system call below; a refused URL is named in the
      // error and goes no further.
      if (!opener_url_allowed(context_, url)) {
        return call.reply(command_error("Not allowed to open url " + url)), true;
      }
      if (auto failed = open_with_system_handler(url)) return call.reply(command_error(*failed)), true;
      call.reply(nlohmann::ordered_json(nullptr));
      return true;
    }
    if (call.command == "reveal_item_in_dir") {
      std::vector<std::filesystem::path> items;
      // An array under "paths" wins and "path" is then not read. Entries that are not strings are
      // skipped: ["/a", 5] leaves one item, while [5] leaves none and is refused as a missing key.
      if (args.is_object() && args.contains("paths") && args["paths"].is_array()) {
        for (auto& p : args["paths"]) {
          if (p.is_string()) items.emplace_back(p.get<std::string>());
        }
      } else if (args.is_object() && args.contains("path") && args["path"].is_string()) {
        items.emplace_back(args["path"].get<std::string>());
      }
      if (items.empty()) return call.reply(command_error("command reveal_item_in_dir missing required key paths")), true;
      // Every item is checked before the file manager is called, so one bad path refuses the whole
      // request and nothing is shown.
      for (auto& item : items) {
        std::error_code error;
        // Relative paths are refused, as their meaning would hang on the working directory. With
        // the error code given, a failed lookup counts as not found and does not throw.
        if (!item.is_absolute() || !std::filesystem::exists(item, error)) {
          return call.reply(command_error("Path not found: " + item.string())), true;
        }
      }
      if (auto failed = reveal_in_file_manager(items)) return call.reply(command_error(*failed)), true;
      call.reply(nlohmann::ordered_json(nullptr));
      return true;
    }
    return false;
  }

 private:
  const AppContext& context_;
  OpenerOptions options_;
};

}  // namespace

// Gives the script whatever the options of a service say.
std::string_view link_interception_script() { return kLinkInterception; }

std::unique_ptr<Service> make_opener_service(const AppContext& context, OpenerOptions options) {
  return std::make_unique<OpenerService>(context, options);
}

}  // namespace lom::shell
