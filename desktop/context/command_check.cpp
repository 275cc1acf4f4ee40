// The check the window shell makes before any native code of a bridge call runs.
#include <algorithm>

#include "app_context.hpp"
#include "text_of.hpp"

namespace lom {
namespace {

// Decides whether a bridge call may run and whether the opener may pass on a URL. For a command,
// the page URL is parsed once, then the denied and allowed grants under its key are tested against
// the call's origin and window label. A matching denial wins over any number of allowances, and a
// command without a matching grant is refused. The opener check works on the global scope alone,
// with the same precedence.
bool grant_matches(const ResolvedGrant& grant, std::string_view window_label, const CallOrigin& origin,
                   const std::optional<ParsedUrl>& page) {
  if (origin.is_local()) {
    if (grant.context.kind != GrantContext::Kind::local) return false;
  } else {
    if (grant.context.kind != GrantContext::Kind::remote || !page || !grant.context.url ||
        !grant.context.url->matches(*page)) {
      return false;
    }
  }
  // A grant with no window patterns matches no window.
  return std::ranges::any_of(grant.windows,
                             [&](const std::string& pattern) { return glob_match(pattern, window_label); });
}

bool any_grant_matches(const CommandGrants& map, std::string_view key, std::string_view window_label,
                       const CallOrigin& origin, const std::optional<ParsedUrl>& page) {
  auto it = map.find(key);
  if (it == map.end()) return false;
  return std::ranges::any_of(
      it->second, [&](const ResolvedGrant& grant) { return grant_matches(grant, window_label, origin, page); });
}

}  // namespace

std::optional<std::string> check_command(const RuntimeAuthority& authority, std::string_view key,
                                         std::string_view window_label, const CallOrigin& origin) {
  std::optional<ParsedUrl> page;
  // A page URL that does not parse leaves this empty; no remote grant can then match, and the
  // command is refused.
  if (!origin.is_local()) page = parse_url(origin.url());
  bool denied = any_grant_matches(authority.denied_commands, key, window_label, origin, page);
  bool allowed = any_grant_matches(authority.allowed_commands, key, window_label, origin, page);
  if (allowed && !denied) return std::nullopt;
  return text_of("Command ", key, " not allowed by ACL");
}

std::optional<std::string> check_command(const AppContext& context, std::string_view key, std::string_view window_label,
                                         const CallOrigin& origin) {
  return check_command(context.authority, key, window_label, origin);
}

bool opener_url_allowed(const RuntimeAuthority& authority, std::string_view url) {
  auto scope = authority.global_scopes.find("opener");
  // Without a global scope for the opener every URL is refused.
  if (scope == authority.global_scopes.end()) return false;
  // The scheme is case-insensitive; compare the URL with it written in lower case.
  auto parsed = parse_url(url);
  if (!parsed) return false;
  std::string normalized = parsed->scheme + std::string(url.substr(parsed->scheme.size()));

  auto entry_matches = [&](const nlohmann::ordered_json& entry) {
    auto field = entry.find("url");
    // An entry without a string "url" matches nothing, whether it stands under allow or deny.
    return field != entry.end() && field->is_string() && glob_match(field->get<std::string>(), normalized);
  };
  if (std::ranges::any_of(scope->second.deny, entry_matches)) return false;
  return std::ranges::any_of(scope->second.allow, entry_matches);
}

bool opener_url_allowed(const AppContext& context, std::string_view url) {
  return opener_url_allowed(context.authority, url);
}

}  // namespace lom
