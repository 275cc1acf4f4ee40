#pragma once
// Everything about the program that is fixed when it is built: identity,
// version, updater settings, icons, bridge scripts and the command grants of
// the main window. The build generates the constants from the files in
// desktop/context/; nothing here reads a file at run time.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/embedded_asset.hpp"
#include "url_pattern.hpp"

namespace lom {

struct UpdaterConfig {
  std::vector<std::string> endpoints;  // one HTTPS URL of the update manifest
  std::string pubkey;                  // Base64 of the minisign public-key file
};

struct AppConfig {
  std::string product_name;   // "LOM"
  std::string version;        // "1.3.3"
  std::string identifier;     // "ro.lom.erp"
  std::string dev_url;        // "http://localhost:3000/"
  std::string frontend_dist;  // "../out"
  std::vector<std::string> icons;
  bool global_api_object = true;                       // the global bridge object is placed on `window`
  std::optional<std::string> content_security_policy;  // none: pages get no policy
  UpdaterConfig updater;
};

struct SemanticVersion {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::string pre_release;
  std::string build;

  // Strict "MAJOR.MINOR.PATCH[-pre][+build]"; nullopt when malformed.
  static std::optional<SemanticVersion> parse(std::string_view text);
  std::string text() const;
  friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
};

struct PackageInfo {
  std::string name;  // "LOM"
  SemanticVersion version;
  std::string authors;        // "you"
  std::string description;    // "LOM — ERP desktop"
  std::string internal_name;  // "app"
};

struct WindowIcon {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::span<const std::uint8_t> rgba;  // width * height * 4 bytes, rows top down
};

// --- permission data -------------------------------------------------------

// Scope entries are JSON objects of the service's own form ({"url": "..."}).
struct PermissionScope {
  std::vector<nlohmann::ordered_json> allow;
  std::vector<nlohmann::ordered_json> deny;
  bool empty() const { return allow.empty() && deny.empty(); }
};

struct Permission {
  std::string identifier;          // "allow-open-url"
  std::vector<std::string> allow;  // commands it grants
  std::vector<std::string> deny;   // commands it refuses
  PermissionScope scope;
};

struct PermissionSet {
  std::string identifier;                // "default"
  std::vector<std::string> permissions;  // local names, or "manifest:name" of another manifest
};

struct PermissionManifest {
  std::string name;  // "core:app", "opener" ...
  std::vector<std::string> commands;
  std::vector<Permission> permissions;
  std::vector<PermissionSet> sets;
  // The service name used in command keys: the manifest name without "core:".
  std::string service() const;
};

struct Capability {
  std::string identifier;                    // "MainWindowCapability"
  std::vector<std::string> windows;          // window-label patterns
  bool local = true;                         // the shell's own local scheme
  std::vector<std::string> remote_urls;      // remote URL patterns, in grant order
  std::vector<std::string> permissions;      // "manifest:permission-or-set"
  std::vector<std::string> native_commands;  // the program's own commands, bare names
};

struct GrantContext {
  enum class Kind { local, remote };
  Kind kind = Kind::local;
  std::optional<UrlPattern> url;  // remote only
};

struct ResolvedGrant {
  GrantContext context;
  std::vector<std::string> windows;   // window-label patterns
  std::vector<std::string> webviews;  // web-view label patterns
  std::optional<PermissionScope> scope;
};

using CommandGrants = std::map<std::string, std::vector<ResolvedGrant>, std::less<>>;

struct RuntimeAuthority {
  std::vector<PermissionManifest> manifests;  // ordered by name
  std::vector<Capability> capabilities;
  CommandGrants allowed_commands;  // sorted by key: "plugin:{service}|{command}" or a bare native name
  CommandGrants denied_commands;
  std::map<std::string, PermissionScope, std::less<>> global_scopes;  // by service name ("opener")
};

// Resolves the grants of the capabilities over the manifests: sets expand
// into their members, each allowed command gets one grant per capability
// context (local first, then the remote patterns in order), scope-only
// permissions feed the service's global scope. Throws std::runtime_error on
// an unknown permission, a set cycle or a malformed pattern.
RuntimeAuthority resolve_authority(std::vector<PermissionManifest> manifests, std::vector<Capability> capabilities);

// --- the context -----------------------------------------------------------

struct AppContext {
  AppConfig config;
  PackageInfo package_info;
  const AssetTable* assets = nullptr;  // the window shell's asset source
  WindowIcon default_icon;
  std::vector<std::string_view> bridge_scripts;  // global API, log, notification, opener, process, updater
  RuntimeAuthority authority;
};

// Builds the context from the build's constants over the given asset source.
// Throws std::runtime_error if a constant is malformed (cannot happen with the
// shipped configuration; start-up treats it as fatal).
AppContext build_context(const AssetTable& assets);

// The body of the context thread: build_context, result unchanged.
AppContext context_thread_body(const AssetTable& assets);

// --- the checks the shell makes ------------------------------------------

// Where a bridge call comes from: the shell's own local scheme, or a page URL.
class CallOrigin {
 public:
  static CallOrigin local_scheme() { return CallOrigin(true, {}); }
  static CallOrigin page(std::string url) { return CallOrigin(false, std::move(url)); }
  bool is_local() const { return local_; }
  const std::string& url() const { return url_; }

 private:
  CallOrigin(bool local, std::string url) : local_(local), url_(std::move(url)) {}
  bool local_;
  std::string url_;
};

// nullopt when the call may go ahead, else "Command {key} not allowed by ACL".
std::optional<std::string> check_command(const RuntimeAuthority& authority, std::string_view key,
                                         std::string_view window_label, const CallOrigin& origin);
std::optional<std::string> check_command(const AppContext& context, std::string_view key, std::string_view window_label,
                                         const CallOrigin& origin);

// Whether the URL opener may hand this URL to the system (its global scope).
bool opener_url_allowed(const RuntimeAuthority& authority, std::string_view url);
bool opener_url_allowed(const AppContext& context, std::string_view url);

}  // namespace lom
