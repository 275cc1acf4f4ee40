/*
 * Resolves named folders and does path arithmetic for the pages. Each command reads its arguments
 * through small helpers that yield nothing on a wrong type, computes a path and replies with one
 * text, boolean or error. A folder request first turns the page's number or name into an enum
 * value, then picks the matching platform folder. Most results go through one tidying step that
 * works on the text alone, so apart from finding the base folders and the current directory, paths
 * need not exist.
 */
#include "path_service.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "app_context.hpp"

namespace lom::shell {
namespace {

namespace fs = std::filesystem;

// The order is part of the bridge: pages send these values as numbers, counted from 1, so home is
// 21 and app_data 14. A value inserted in the middle would shift all that follow.
enum class Dir {
  audio = 1, cache, config, data, local_data, document, download, picture, public_share, video, resource, temp,
  app_config, app_data, app_local_data, app_cache, app_log, desktop, executable, font, home, runtime, template_
};

// Names stand here in lower case without "_" or "-", because directory_of brings the page's
// spelling to that form before comparing. The array size must follow the enum.
constexpr std::array<std::pair<std::string_view, Dir>, 23> kNames{{
    {"audio", Dir::audio},         {"cache", Dir::cache},
    {"config", Dir::config},       {"data", Dir::data},
    {"localdata", Dir::local_data}, {"document", Dir::document},
    {"download", Dir::download},   {"picture", Dir::picture},
    {"public", Dir::public_share}, {"video", Dir::video},
    {"resource", Dir::resource},   {"temp", Dir::temp},
    {"appconfig", Dir::app_config}, {"appdata", Dir::app_data},
    {"applocaldata", Dir::app_local_data}, {"appcache", Dir::app_cache},
    {"applog", Dir::app_log},      {"desktop", Dir::desktop},
    {"executable", Dir::executable}, {"font", Dir::font},
    {"home", Dir::home},           {"runtime", Dir::runtime},
    {"template", Dir::template_},
}};

std::optional<Dir> directory_of(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    auto n = value.get<long long>();
    // The range is checked before the cast, so no number outside the enum gets through; the upper
    // bound must grow with the enum.
    if (n >= 1 && n <= 23) return static_cast<Dir>(n);
    return std::nullopt;
  }
  if (!value.is_string()) return std::nullopt;
  std::string name;
  for (char c : value.get<std::string>()) {
    // "appData", "app_data" and "App-Data" all become "appdata". The cast to unsigned char is
    // needed because tolower is undefined for negative values.
    if (c != '_' && c != '-') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (auto& [known, dir] : kNames) {
    if (known == name) return dir;
  }
  return std::nullopt;
}

// Lexically normal, without a trailing separator (except for the root).
std::string tidy(const fs::path& path) {
  // "/a/./b/../c/" becomes "/a/c/" here and "/a/c" after the loop, which stops at one character to
  // keep "/". Links are not followed: ".." removes the name before it. An empty path is answered
  // as ".".
  std::string text = path.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text.empty() ? "." : text;
}

std::string missing_key(const std::string& command, const char* key) {
  return "command " + command + " missing required key " + key;
}

class PathService final : public Service {
 public:
  explicit PathService(const AppContext& context) : identifier_(context.config.identifier) {}
  std::string name() const override { return "path"; }

  bool handle(ServiceCall& call) override {
    const std::string& command = call.command;
    const auto& args = call.args;
    // A value of the wrong type counts as absent, so an optional "path" or "ext" that is not a
    // string is ignored, while a required one is reported missing.
    auto text_arg = [&](const char* key) -> std::optional<std::string> {
      if (!args.is_object() || !args.contains(key) || !args[key].is_string()) return std::nullopt;
      return args[key].get<std::string>();
    };
    // One entry that is not a string voids the whole list, but an empty array is accepted as an
    // empty list.
    auto paths_arg = [&]() -> std::optional<std::vector<std::string>> {
      if (!args.is_object() || !args.contains("paths") || !args["paths"].is_array()) return std::nullopt;
      std::vector<std::string> out;
      for (auto& p : args["paths"]) {
        if (!p.is_string()) return std::nullopt;
        out.push_back(p.get<std::string>());
      }
      return out;
    };
    auto answer = [&](nlohmann::ordered_json value) { call.reply(std::move(value)); };
    auto fail = [&](std::string message) { call.reply(command_error(std::move(message))); };

    if (command == "resolve_directory") {
      if (!args.is_object() || !args.contains("directory")) return fail(missing_key(command, "directory")), true;
      // The platform's folders are asked for on each call; nothing is cached between calls.
      auto base = resolve_base_directory(args["directory"], platform_base_directories(), identifier_);
      if (!base) return fail("unknown path"), true;
      fs::path out = *base;
      if (auto sub = text_arg("path"); sub && !sub->empty()) out /= *sub;
      answer(tidy(out));
    } else if (command == "resolve") {
      auto paths = paths_arg();
      if (!paths) return fail(missing_key(command, "paths")), true;
      // Starts from the working directory, so the answer is absolute. An absolute entry replaces
      // all before it: ["a", "/b", "c"] gives "/b/c".
      fs::path out = fs::current_path();
      for (auto& p : *paths) out /= p;
      answer(tidy(out));
    } else if (command == "join") {
      auto paths = paths_arg();
      if (!paths) return fail(missing_key(command, "paths")), true;
      fs::path out;
      for (auto& p : *paths) out /= p;
      answer(tidy(out));
    } else if (command == "normalize") {
      auto path = text_arg("path");
      if (!path) return fail(missing_key(command, "path")), true;
      answer(tidy(*path));
    } else if (command == "dirname") {
      auto path = text_arg("path");
      if (!path) return fail(missing_key(command, "path")), true;
      // Tidying first drops a trailing slash: "/a/b/" gives "/a", where the raw path's parent
      // would be "/a/b". A bare name such as "a" has no parent and fails; "/" is its own parent.
      fs::path parent = fs::path(tidy(*path)).parent_path();
      if (parent.empty()) return fail("Couldn't get the parent directory"), true;
      answer(parent.string());
    } else if (command == "extname") {
      auto path = text_arg("path");
      if (!path) return fail(missing_key(command, "path")), true;
      // The extension comes with its dot, which is cut off below: "a.tar.gz" gives "gz". A name
      // like ".profile" counts as having none and fails.
      std::string ext = fs::path(*path).extension().string();
      if (ext.empty()) return fail("Couldn't get the extension of the file"), true;
      answer(ext.substr(1));
    } else if (command == "basename") {
      auto path = text_arg("path");
      if (!path) return fail(missing_key(command, "path")), true;
      std::string base = fs::path(tidy(*path)).filename().string();
      // The suffix is compared as plain text, so "a.txt" loses ".txt" to give "a", but "txt" would
      // leave "a.". The strict size test keeps a name that is nothing but the suffix from becoming
      // empty.
      if (auto ext = text_arg("ext"); ext && !ext->empty() && base.size() > ext->size() && base.ends_with(*ext)) {
        base.resize(base.size() - ext->size());
      }
      answer(base);
    } else if (command == "is_absolute") {
      auto path = text_arg("path");
      if (!path) return fail(missing_key(command, "path")), true;
      answer(fs::path(*path).is_absolute());
    } else {
      return false;
    }
    return true;
  }

 private:
  std::string identifier_;
};

}  // namespace

// Maps a page's number or name to a folder. An unknown name and a folder the platform left empty
// both give nullopt, which the caller reports as the same error. A new enum value needs a case
// here, or it ends as nullopt too.
std::optional<fs::path> resolve_base_directory(const nlohmann::json& directory, const BaseDirectories& d,
                                               const std::string& identifier) {
  auto dir = directory_of(directory);
  if (!dir) return std::nullopt;
  fs::path out;
  switch (*dir) {
    case Dir::audio: out = d.music; break;
    case Dir::cache: out = d.cache; break;
    case Dir::config: out = d.config; break;
    case Dir::data:
    case Dir::local_data: out = d.data; break;
    case Dir::document: out = d.documents; break;
    case Dir::download: out = d.downloads; break;
    case Dir::picture: out = d.pictures; break;
    case Dir::public_share: out = d.public_share; break;
    case Dir::video: out = d.videos; break;
    case Dir::resource: out = d.executable_dir; break;
    case Dir::temp: out = d.temp; break;
    // An empty base stays empty here and in the similar cases below. Appending to it would give a
    // relative path, just the identifier, which would pass the empty test at the end.
    case Dir::app_config: out = d.config.empty() ? d.config : d.config / identifier; break;
    case Dir::app_data:
    case Dir::app_local_data: out = d.data.empty() ? d.data : d.data / identifier; break;
    case Dir::app_cache: out = d.cache.empty() ? d.cache : d.cache / identifier; break;
    // Logs have no base of their own: with data at "/d" and the identifier "x" they go to
    // "/d/x/logs".
    case Dir::app_log: out = d.data.empty() ? d.data : d.data / identifier / "logs"; break;
    case Dir::desktop: out = d.desktop; break;
    case Dir::executable: out = d.home.empty() ? d.home : d.home / ".local" / "bin"; break;
    case Dir::font: out = d.data.empty() ? d.data : d.data / "fonts"; break;
    case Dir::home: out = d.home; break;
    case Dir::runtime: out = d.runtime; break;
    case Dir::template_: out = d.templates; break;
  }
  if (out.empty()) return std::nullopt;
  return out;
}

std::unique_ptr<Service> make_path_service(const AppContext& context) {
  return std::make_unique<PathService>(context);
}

}  // namespace lom::shell
