// lom-context-gen: turns the configuration, capability and permission files of
// desktop/context into the C++ constants of the application context, and the
// identity header of the Windows resource script. Run by the build; any
// malformed input stops the build with a message naming the file and key.
//
//   lom-context-gen --config FILE --base-dir DIR --pubkey-file FILE
//                   --capability FILE... --manifest FILE... --bridge-script FILE...
//                   [--set NAME=VALUE]... --out-source FILE --out-identity FILE
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_context.hpp"
#include "cpp_literals.hpp"
#include "minisign_public_key.hpp"
#include "png_rgba.hpp"
#include "text_of.hpp"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace lom::context_gen {
namespace {

using lom::text_of;

struct Options {
  fs::path config;
  fs::path base_dir;
  fs::path pubkey_file;
  std::vector<fs::path> capabilities;
  std::vector<fs::path> manifests;
  std::vector<fs::path> bridge_scripts;
  std::map<std::string, std::string> settings;
  fs::path out_source;
  fs::path out_identity;
};

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(text_of("cannot read ", path.string()));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes only when the text changed, so an unchanged context does not rebuild its users.
void write_file(const fs::path& path, const std::string& text) {
  std::error_code ignored;
  if (fs::exists(path, ignored) && read_file(path) == text) return;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) fail(text_of("cannot write ", path.string()));
}

// A JSON object whose keys are checked: every key read must exist with the
// right type, and keys nobody reads are reported (they are typos).
class Fields {
 public:
  Fields(const Json& object, std::string where) : object_(object), where_(std::move(where)) {
    if (!object_.is_object()) fail(text_of(where_, ": expected an object"));
  }
  ~Fields() noexcept(false) {
    if (std::uncaught_exceptions() > 0) return;
    for (const auto& [key, value] : object_.items()) {
      if (!read_.contains(key)) fail(text_of(where_, ": unknown key \"", key, "\""));
    }
  }
  Fields(const Fields&) = delete;
  Fields& operator=(const Fields&) = delete;

  bool has(const std::string& key) const { return object_.contains(key); }
  const Json& value(const std::string& key) {
    read_.insert(key);
    auto it = object_.find(key);
    if (it == object_.end()) fail(text_of(where_, ": missing key \"", key, "\""));
    return *it;
  }
  std::string text(const std::string& key) {
    const Json& v = value(key);
    if (!v.is_string()) fail(text_of(where_, ": \"", key, "\" must be a string"));
    return v.get<std::string>();
  }
  bool flag(const std::string& key) {
    const Json& v = value(key);
    if (!v.is_boolean()) fail(text_of(where_, ": \"", key, "\" must be true or false"));
    return v.get<bool>();
  }
  std::vector<std::string> texts(const std::string& key) {
    const Json& v = value(key);
    if (!v.is_array()) fail(text_of(where_, ": \"", key, "\" must be an array of strings"));
    std::vector<std::string> out;
    for (const Json& item : v) {
      if (!item.is_string()) fail(text_of(where_, ": \"", key, "\" must be an array of strings"));
      out.push_back(item.get<std::string>());
    }
    return out;
  }
  std::string where(const std::string& key) const { return where_ + "." + key; }

 private:
  const Json& object_;
  std::string where_;
  std::set<std::string> read_;
};

Json parse_json_file(const fs::path& path) {
  try {
    return Json::parse(read_file(path));
  } catch (const nlohmann::json::parse_error& error) {
    fail(text_of(path.string(), ": ", error.what()));
  }
}

// "${NAME}" in a configuration string is a build setting.
std::string substitute(const std::string& text, const std::map<std::string, std::string>& settings,
                       const std::string& where) {
  std::string out;
  std::size_t at = 0;
  while (true) {
    std::size_t open = text.find("${", at);
    if (open == std::string::npos) break;
    std::size_t close = text.find('}', open);
    if (close == std::string::npos) fail(text_of(where, ": unterminated \"$", "{", "\""));
    std::string name = text.substr(open + 2, close - open - 2);
    auto it = settings.find(name);
    if (it == settings.end()) fail(text_of(where, ": build setting ", name, " is not given"));
    out += text.substr(at, open - at) + it->second;
    at = close + 1;
  }
  return out + text.substr(at);
}

std::string strings_initializer(const std::vector<std::string>& values) {
  std::string out = "{";
  for (std::size_t i = 0; i < values.size(); ++i) {
    out += (i ? ", " : "") + std::string("std::string(") + cpp_string_literal(values[i]) + ")";
  }
  return out + "}";
}

std::string view(const std::string& text) { return "std::string_view(" + cpp_string_literal(text) + ")"; }

bool valid_command_name(const std::string& name) {
  return !name.empty() &&
         std::ranges::all_of(name, [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// Writes everything of the configuration file: configuration(), package_source(),
// default_icon(); answers the identity values for the resource script.
struct Identity {
  std::string product_name, version, publisher, description;
};

Identity emit_configuration(const Options& options, std::string& out) {
  Json root = parse_json_file(options.config);
  std::string file = options.config.filename().string();
  Fields config(root, file);

  std::map<std::string, std::string> settings = options.settings;
  auto pubkey = encode_public_key_file(read_file(options.pubkey_file));
  if (!pubkey) fail(text_of(options.pubkey_file.string(), ": ", pubkey.error()));
  settings["LOM_UPDATER_PUBKEY"] = *pubkey;

  Identity identity;
  identity.product_name = config.text("product_name");
  identity.version = config.text("version");
  std::string identifier = config.text("identifier");

  Fields build(config.value("build"), config.where("build"));
  std::string dev_url = build.text("dev_url");
  std::string frontend_dist = build.text("frontend_dist");

  Fields app(config.value("app"), config.where("app"));
  if (!app.value("windows").is_array() || !app.value("windows").empty()) {
    fail(app.where("windows") + ": the main window is made by the setup step; list none here");
  }
  const Json& csp = app.value("content_security_policy");
  if (!csp.is_null() && !csp.is_string()) fail(app.where("content_security_policy") + ": null or a string");
  bool global_api_object = app.flag("global_api_object");

  Fields bundle(config.value("bundle"), config.where("bundle"));
  std::vector<std::string> icons = bundle.texts("icons");
  identity.publisher = bundle.text("publisher");
  for (const std::string& icon : icons) {
    if (!fs::exists(options.base_dir / icon)) fail(text_of(file, ": icon ", icon, " does not exist"));
  }

  Fields plugins(config.value("plugins"), config.where("plugins"));
  Fields updater(plugins.value("updater"), plugins.where("updater"));
  std::vector<std::string> endpoints;
  for (const std::string& endpoint : updater.texts("endpoints")) {
    std::string url = substitute(endpoint, settings, updater.where("endpoints"));
    auto parsed = parse_url(url);
    if (!parsed || !parsed->has_authority || parsed->host.empty()) {
      fail(text_of(updater.where("endpoints"), ": \"", url, "\" is not an absolute URL"));
    }
    if (parsed->scheme != "https") {
      std::cerr << "lom-context-gen: warning: the updater refuses the non-HTTPS endpoint " << url << "\n";
    }
    endpoints.push_back(std::move(url));
  }
  if (endpoints.empty()) fail(updater.where("endpoints") + ": at least one endpoint");
  std::string pubkey_text = substitute(updater.text("pubkey"), settings, updater.where("pubkey"));

  Fields package(config.value("package"), config.where("package"));
  std::string package_name = package.text("name");
  std::string package_version = package.text("version");
  std::string authors = package.text("authors");
  identity.description = package.text("description");
  std::string internal_name = package.text("internal_name");

  std::string icon_path = config.text("default_window_icon");
  std::string icon_file = read_file(options.base_dir / icon_path);
  auto icon = decode_png_rgba(std::span(reinterpret_cast<const std::uint8_t*>(icon_file.data()), icon_file.size()));
  if (!icon) fail(text_of(icon_path, ": ", icon.error()));

  out += "namespace {\n";
  out += "constexpr std::uint8_t kDefaultIconPixels[] = " + cpp_byte_array(icon->pixels) + ";\n";
  out += "}  // namespace\n\n";

  out += "AppConfig configuration() {\n  AppConfig config;\n";
  out += "  config.product_name = " + cpp_string_literal(identity.product_name) + ";\n";
  out += "  config.version = " + cpp_string_literal(identity.version) + ";\n";
  out += "  config.identifier = " + cpp_string_literal(identifier) + ";\n";
  out += "  config.dev_url = " + cpp_string_literal(dev_url) + ";\n";
  out += "  config.frontend_dist = " + cpp_string_literal(frontend_dist) + ";\n";
  out += "  config.icons = " + strings_initializer(icons) + ";\n";
  out += text_of("  config.global_api_object = ", global_api_object ? "true" : "false", ";\n");
  if (csp.is_string()) {
    out += "  config.content_security_policy = std::string(" + cpp_string_literal(csp.get<std::string>()) + ");\n";
  }
  out += "  config.updater.endpoints = " + strings_initializer(endpoints) + ";\n";
  out += "  config.updater.pubkey = " + cpp_string_literal(pubkey_text) + ";\n";
  out += "  return config;\n}\n\n";

  out += "PackageSource package_source() {\n  return PackageSource{" + view(package_name) + ", " +
         view(package_version) + ", " + view(authors) + ", " + view(identity.description) + ", " + view(internal_name) +
         "};\n}\n\n";

  out += text_of("WindowIcon default_icon() {\n  return WindowIcon{", icon->width, "u, ", icon->height,
                 "u, std::span<const std::uint8_t>(kDefaultIconPixels)};\n}\n\n");
  return identity;
}

std::vector<PermissionManifest> read_manifests(const Options& options) {
  std::map<std::string, PermissionManifest> by_name;  // kept in name order
  for (const fs::path& path : options.manifests) {
    Json root = parse_json_file(path);
    std::string file = path.filename().string();
    Fields fields(root, file);
    PermissionManifest manifest;
    manifest.name = fields.text("name");
    fields.text("description");
    manifest.commands = fields.texts("commands");
    std::set<std::string> seen;
    for (const std::string& command : manifest.commands) {
      if (!valid_command_name(command)) fail(text_of(file, ": bad command name \"", command, "\""));
      if (!seen.insert(command).second) fail(text_of(file, ": command \"", command, "\" listed twice"));
    }

    // Every command gets its allow and deny permission; then the manifest's own.
    std::set<std::string> identifiers;
    auto add = [&](Permission permission) {
      if (!identifiers.insert(permission.identifier).second) {
        fail(text_of(file, ": permission ", permission.identifier, " defined twice"));
      }
      manifest.permissions.push_back(std::move(permission));
    };
    for (const std::string& command : manifest.commands) {
      std::string dashed = command;
      std::ranges::replace(dashed, '_', '-');
      add(Permission{"allow-" + dashed, {command}, {}, {}});
      add(Permission{"deny-" + dashed, {}, {command}, {}});
    }
    if (fields.has("permissions")) {
      const Json& list = fields.value("permissions");
      if (!list.is_array()) fail(file + ": \"permissions\" must be an array");
      for (std::size_t i = 0; i < list.size(); ++i) {
        Fields entry(list[i], text_of(file, ".permissions[", i, "]"));
        Permission permission;
        permission.identifier = entry.text("identifier");
        entry.text("description");
        if (entry.has("commands")) permission.allow = entry.texts("commands");
        for (const std::string& command : permission.allow) {
          if (!seen.contains(command)) {
            fail(text_of(file, ": ", permission.identifier, " names unknown command ", command));
          }
        }
        if (entry.has("scope")) {
          Fields scope(entry.value("scope"), entry.where("scope"));
          for (const char* side : {"allow", "deny"}) {
            if (!scope.has(side)) continue;
            const Json& entries = scope.value(side);
            if (!entries.is_array()) fail(scope.where(side) + ": must be an array");
            for (const Json& item : entries) {
              if (!item.is_object()) fail(scope.where(side) + ": entries must be objects");
              (std::string_view(side) == "allow" ? permission.scope.allow : permission.scope.deny).push_back(item);
            }
          }
        }
        add(std::move(permission));
      }
    }
    if (fields.has("sets")) {
      const Json& list = fields.value("sets");
      if (!list.is_array()) fail(file + ": \"sets\" must be an array");
      for (std::size_t i = 0; i < list.size(); ++i) {
        Fields entry(list[i], text_of(file, ".sets[", i, "]"));
        PermissionSet set{entry.text("identifier"), entry.texts("permissions")};
        if (!identifiers.insert(set.identifier).second) fail(text_of(file, ": ", set.identifier, " defined twice"));
        manifest.sets.push_back(std::move(set));
      }
    }
    std::string name = manifest.name;
    if (!by_name.emplace(name, std::move(manifest)).second) {
      fail(text_of(file, ": manifest ", name, " defined twice"));
    }
  }
  std::vector<PermissionManifest> manifests;
  for (auto& [name, manifest] : by_name) manifests.push_back(std::move(manifest));
  return manifests;
}

std::vector<Capability> read_capabilities(const Options& options) {
  std::vector<Capability> capabilities;
  for (const fs::path& path : options.capabilities) {
    Json root = parse_json_file(path);
    std::string file = path.filename().string();
    Fields fields(root, file);
    Capability capability;
    capability.identifier = fields.text("identifier");
    fields.text("description");
    capability.windows = fields.texts("windows");
    capability.local = fields.flag("local");
    if (fields.has("remote")) {
      Fields remote(fields.value("remote"), fields.where("remote"));
      const Json& urls = remote.value("urls");
      if (!urls.is_array()) fail(remote.where("urls") + ": must be an array");
      for (std::size_t i = 0; i < urls.size(); ++i) {
        if (urls[i].is_string()) {
          capability.remote_urls.push_back(urls[i].get<std::string>());
          continue;
        }
        // {"url": ..., "build_option": NAME}: granted only in a build made with that option on.
        Fields entry(urls[i], text_of(remote.where("urls"), "[", i, "]"));
        std::string url = entry.text("url");
        std::string option = entry.text("build_option");
        auto setting = options.settings.find(option);
        if (setting == options.settings.end()) fail(text_of(entry.where("build_option"), ": build setting ", option, " is not given"));
        std::string value = setting->second;
        for (auto& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (value == "ON" || value == "1" || value == "TRUE" || value == "YES") capability.remote_urls.push_back(url);
      }
    }
    capability.permissions = fields.texts("permissions");
    if (fields.has("native_commands")) capability.native_commands = fields.texts("native_commands");
    for (const std::string& command : capability.native_commands) {
      if (!valid_command_name(command)) fail(text_of(file, ": bad native command name \"", command, "\""));
    }
    capabilities.push_back(std::move(capability));
  }
  return capabilities;
}

std::string scope_initializer(const PermissionScope& scope) {
  auto entries = [](const std::vector<Json>& list) {
    std::string text = "{";
    for (std::size_t i = 0; i < list.size(); ++i) text += (i ? ", " : "") + cpp_json_expression(list[i]);
    return text + "}";
  };
  return "PermissionScope{" + entries(scope.allow) + ", " + entries(scope.deny) + "}";
}

void emit_manifests(const std::vector<PermissionManifest>& manifests, std::string& out) {
  out += "std::vector<PermissionManifest> permission_manifests() {\n  std::vector<PermissionManifest> manifests;\n";
  for (const PermissionManifest& manifest : manifests) {
    out += "  manifests.push_back(PermissionManifest{\n    " + cpp_string_literal(manifest.name) + ",\n    " +
           strings_initializer(manifest.commands) + ",\n    {\n";
    for (const Permission& permission : manifest.permissions) {
      out += "      Permission{" + cpp_string_literal(permission.identifier) + ", " +
             strings_initializer(permission.allow) + ", " + strings_initializer(permission.deny) + ", " +
             scope_initializer(permission.scope) + "},\n";
    }
    out += "    },\n    {\n";
    for (const PermissionSet& set : manifest.sets) {
      out += "      PermissionSet{" + cpp_string_literal(set.identifier) + ", " + strings_initializer(set.permissions) +
             "},\n";
    }
    out += "    }});\n";
  }
  out += "  return manifests;\n}\n\n";
}

void emit_capabilities(const std::vector<Capability>& capabilities, std::string& out) {
  out += "std::vector<Capability> capabilities() {\n  std::vector<Capability> capabilities;\n";
  for (const Capability& capability : capabilities) {
    out += "  capabilities.push_back(Capability{" + cpp_string_literal(capability.identifier) + ", " +
           strings_initializer(capability.windows) + ", " + (capability.local ? "true" : "false") + ", " +
           strings_initializer(capability.remote_urls) + ", " + strings_initializer(capability.permissions) + ", " +
           strings_initializer(capability.native_commands) + "});\n";
  }
  out += "  return capabilities;\n}\n\n";
}

void emit_bridge_scripts(const Options& options, std::string& out) {
  std::string accessors;
  for (std::size_t i = 0; i < options.bridge_scripts.size(); ++i) {
    std::string script = read_file(options.bridge_scripts[i]);
    out += text_of("namespace {\n// ", options.bridge_scripts[i].filename().string(), "\nconstexpr char kBridgeScript",
                   i, "[] =\n    ", cpp_string_literal(script), ";\n}  // namespace\n\n");
    accessors += text_of("      std::string_view(kBridgeScript", i, ", sizeof kBridgeScript", i, " - 1),\n");
  }
  out += "std::vector<std::string_view> bridge_scripts() {\n  return {\n" + accessors + "  };\n}\n\n";
}

std::string identity_header(const Identity& identity) {
  auto version = identity.version;
  std::vector<std::string> numbers;
  std::size_t start = 0;
  std::string core = version.substr(0, version.find_first_of("-+"));
  while (true) {
    std::size_t dot = core.find('.', start);
    numbers.push_back(core.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (numbers.size() != 3) fail(text_of("version ", version, " is not MAJOR.MINOR.PATCH"));
  for (const std::string& number : numbers) {
    if (number.empty() || !std::ranges::all_of(number, [](char c) { return c >= '0' && c <= '9'; }) ||
        std::stoul(number) > 65535) {
      fail(text_of("version ", version, " does not fit the Windows version block"));
    }
  }
  auto rc_string = [](const std::string& text) {
    // Resource-script strings: quotes doubled; plain ASCII only (the block is Unicode).
    std::string out = "\"";
    for (char c : text) {
      if (static_cast<unsigned char>(c) >= 0x80 || c < 0x20) fail("identity texts must be plain ASCII: " + text);
      out += (c == '"') ? std::string("\"\"") : std::string(1, c);
    }
    return out + "\"";
  };
  std::string out = "// Generated by lom-context-gen from desktop/context/config.json.\n#pragma once\n";
  out += text_of("#define LOM_VERSION_NUMBERS ", numbers[0], ",", numbers[1], ",", numbers[2], ",0\n");
  out += "#define LOM_VERSION_TEXT " + rc_string(version) + "\n";
  out += "#define LOM_PRODUCT_NAME " + rc_string(identity.product_name) + "\n";
  out += "#define LOM_PUBLISHER " + rc_string(identity.publisher) + "\n";
  return out;
}

Options parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    if (i + 1 >= argc) fail(text_of(flag, " needs a value"));
    std::string value = argv[++i];
    if (flag == "--config")
      options.config = value;
    else if (flag == "--base-dir")
      options.base_dir = value;
    else if (flag == "--pubkey-file")
      options.pubkey_file = value;
    else if (flag == "--capability")
      options.capabilities.push_back(value);
    else if (flag == "--manifest")
      options.manifests.push_back(value);
    else if (flag == "--bridge-script")
      options.bridge_scripts.push_back(value);
    else if (flag == "--out-source")
      options.out_source = value;
    else if (flag == "--out-identity")
      options.out_identity = value;
    else if (flag == "--set") {
      std::size_t equals = value.find('=');
      if (equals == std::string::npos) fail("--set wants NAME=VALUE");
      options.settings[value.substr(0, equals)] = value.substr(equals + 1);
    } else {
      fail(text_of("unknown option ", flag));
    }
  }
  if (options.config.empty() || options.pubkey_file.empty() || options.out_source.empty() ||
      options.out_identity.empty() || options.capabilities.empty() || options.manifests.empty()) {
    fail("--config, --pubkey-file, --capability, --manifest, --out-source and --out-identity are required");
  }
  if (options.base_dir.empty()) options.base_dir = options.config.parent_path();
  return options;
}

int run(int argc, char** argv) {
  Options options = parse_options(argc, argv);
  std::string body;
  Identity identity = emit_configuration(options, body);
  std::vector<PermissionManifest> manifests = read_manifests(options);
  std::vector<Capability> capabilities = read_capabilities(options);
  // Resolve once here as well, so that a dangling reference or a bad pattern stops the build.
  try {
    resolve_authority(manifests, capabilities);
  } catch (const std::runtime_error& error) {
    fail(std::string("permission data: ") + error.what());
  }
  emit_manifests(manifests, body);
  emit_capabilities(capabilities, body);
  emit_bridge_scripts(options, body);

  std::string source =
      "// Generated by lom-context-gen from desktop/context; do not edit.\n"
      "#include <cstdint>\n#include <span>\n#include <string>\n#include <string_view>\n#include <vector>\n\n"
      "#include \"generated_context.hpp\"\n\nnamespace lom::generated {\n\n" +
      body + "}  // namespace lom::generated\n";
  write_file(options.out_source, source);
  write_file(options.out_identity, identity_header(identity));
  return 0;
}

}  // namespace
}  // namespace lom::context_gen

int main(int argc, char** argv) {
  try {
    return lom::context_gen::run(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "lom-context-gen: " << error.what() << "\n";
    return 1;
  }
}
