// Turns the capabilities and the permission manifests into the command-grant
// maps the bridge check reads.
#include <algorithm>
#include <set>
#include <stdexcept>

#include "app_context.hpp"
#include "text_of.hpp"

namespace lom {
namespace {

// Turns capabilities into the command-grant maps and global scopes of a RuntimeAuthority.
// resolve_authority sorts the manifests, then hands each capability to one Resolver, which first
// stores that capability's contexts and window patterns. Each permission reference is split into
// manifest and name, and sets are expanded recursively until single permissions remain. Those
// become grants under "plugin:" keys, or feed a service's global scope when they carry a scope but
// no commands. Any unknown name, cyclic set or malformed pattern throws, so no partly resolved
// authority is returned.
struct PermissionRef {
  std::string manifest;
  std::string name;
};

// "core:path:default" names the set "default" of manifest "core:path"; a bare
// name inside a manifest's set refers to that manifest.
PermissionRef split_reference(std::string_view reference, std::string_view current_manifest) {
  std::size_t colon = reference.rfind(':');
  // A capability passes an empty current manifest, so a bare "default" there looks up a manifest
  // named "" instead of falling back to some other one.
  if (colon == std::string_view::npos) return {std::string(current_manifest), std::string(reference)};
  return {std::string(reference.substr(0, colon)), std::string(reference.substr(colon + 1))};
}

class Resolver {
 public:
  explicit Resolver(RuntimeAuthority& authority) : authority_(authority) {}

  void apply(const Capability& capability) {
    // Both members must be set before the first expand, because append_grants stamps them on every
    // grant it writes.
    contexts_ = contexts_of(capability);
    windows_ = capability.windows;
    for (const std::string& reference : capability.permissions) {
      // The set starts empty for each reference, so two references of one capability may reach the
      // same set; its grants are then appended twice.
      std::set<std::string> expanding;
      expand(split_reference(reference, ""), reference, expanding);
    }
    for (const std::string& command : capability.native_commands) {
      append_grants(authority_.allowed_commands, command, std::nullopt);
    }
  }

 private:
  // With local false and no remote URLs the list is empty: command keys still appear in the maps,
  // but with no grants under them.
  static std::vector<GrantContext> contexts_of(const Capability& capability) {
    std::vector<GrantContext> contexts;
    if (capability.local) contexts.push_back({GrantContext::Kind::local, std::nullopt});
    for (const std::string& text : capability.remote_urls) {
      auto pattern = UrlPattern::parse(text);
      if (!pattern) {
        throw std::runtime_error(
            text_of("capability ", capability.identifier, ": malformed remote URL pattern \"", text, "\""));
      }
      contexts.push_back({GrantContext::Kind::remote, std::move(*pattern)});
    }
    return contexts;
  }

  const PermissionManifest& manifest(const std::string& name, std::string_view reference) const {
    auto it = std::ranges::find(authority_.manifests, name, &PermissionManifest::name);
    if (it == authority_.manifests.end()) {
      throw std::runtime_error(text_of("unknown permission \"", reference, "\": no manifest \"", name, "\""));
    }
    return *it;
  }

  void expand(const PermissionRef& ref, std::string_view reference, std::set<std::string>& expanding) {
    const PermissionManifest& owner = manifest(ref.manifest, reference);
    std::string full = owner.name + ":" + ref.name;

    // Sets are searched before permissions, so a name used for both resolves to the set.
    auto set = std::ranges::find(owner.sets, ref.name, &PermissionSet::identifier);
    if (set != owner.sets.end()) {
      if (!expanding.insert(full).second) {
        throw std::runtime_error(text_of("permission set \"", full, "\" contains itself"));
      }
      for (const std::string& member : set->permissions) {
        expand(split_reference(member, owner.name), member, expanding);
      }
      // Only sets on the current path stay recorded. If a lists b and c, and both list d, then d
      // is expanded twice without error, while a listing b and b listing a throws.
      expanding.erase(full);
      return;
    }

    auto permission = std::ranges::find(owner.permissions, ref.name, &Permission::identifier);
    if (permission == owner.permissions.end()) {
      throw std::runtime_error(text_of("unknown permission \"", full, "\""));
    }
    apply(owner, *permission);
  }

  void apply(const PermissionManifest& owner, const Permission& permission) {
    std::string service = owner.service();
    std::optional<PermissionScope> scope;
    if (!permission.scope.empty()) scope = permission.scope;
    for (const std::string& command : permission.allow) {
      // Command open_url of manifest "opener" gets the key "plugin:opener|open_url".
      append_grants(authority_.allowed_commands, "plugin:" + service + "|" + command, scope);
    }
    for (const std::string& command : permission.deny) {
      append_grants(authority_.denied_commands, "plugin:" + service + "|" + command, scope);
    }
    // The global scope takes no account of the capability's windows or contexts: once one
    // capability names the permission, its entries hold for the whole service.
    if (permission.allow.empty() && permission.deny.empty() && scope) {
      PermissionScope& global = authority_.global_scopes[service];
      global.allow.insert(global.allow.end(), scope->allow.begin(), scope->allow.end());
      global.deny.insert(global.deny.end(), scope->deny.begin(), scope->deny.end());
    }
  }

  // Duplicates are appended, not merged: a command named twice holds both runs.
  void append_grants(CommandGrants& map, const std::string& key, const std::optional<PermissionScope>& scope) {
    std::vector<ResolvedGrant>& grants = map[key];
    for (const GrantContext& context : contexts_) {
      grants.push_back({context, windows_, {}, scope});
    }
  }

  RuntimeAuthority& authority_;
  std::vector<GrantContext> contexts_;
  std::vector<std::string> windows_;
};

}  // namespace

// "core:app" gives "app" and "opener" stays as it is, so manifests "core:app" and "app" would
// share their command keys.
std::string PermissionManifest::service() const {
  constexpr std::string_view core_prefix = "core:";
  if (name.starts_with(core_prefix)) return name.substr(core_prefix.size());
  return name;
}

RuntimeAuthority resolve_authority(std::vector<PermissionManifest> manifests, std::vector<Capability> capabilities) {
  std::ranges::sort(manifests, {}, &PermissionManifest::name);
  RuntimeAuthority authority;
  authority.manifests = std::move(manifests);
  authority.capabilities = std::move(capabilities);
  Resolver resolver(authority);
  // The resolver writes to the same authority this loop reads, but only to the grant and scope
  // maps, so references to capabilities and manifests stay valid.
  for (const Capability& capability : authority.capabilities) resolver.apply(capability);
  return authority;
}

}  // namespace lom
