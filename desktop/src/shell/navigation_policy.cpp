#include "navigation_policy.hpp"

#include <algorithm>

#include "url_pattern.hpp"

namespace lom::shell {

std::string origin_of(std::string_view url) {
  auto parsed = parse_url(url);
  if (!parsed || !parsed->has_authority || parsed->host.empty()) return {};
  std::string origin = parsed->scheme + "://" + parsed->host;
  if (parsed->port) origin += ":" + std::to_string(*parsed->port);
  return origin;
}

TopLevelNavigation top_level_navigation(std::string_view url, const std::vector<std::string>& own_origins) {
  auto own = [&](std::string_view address) {
    const std::string origin = origin_of(address);
    return !origin.empty() && std::ranges::find(own_origins, origin) != own_origins.end();
  };
  auto parsed = parse_url(url);
  if (!parsed) return TopLevelNavigation::refused;
  const std::string& scheme = parsed->scheme;
  if (scheme == "http" || scheme == "https") {
    return own(url) ? TopLevelNavigation::stay : TopLevelNavigation::system_handler;
  }
  if (scheme == "mailto" || scheme == "tel") return TopLevelNavigation::system_handler;
  // A file the page made or fetched (blob:, data:, filesystem:) would run in the window with the
  // page's origin and its session: documents are opened or saved, never shown here.
  return TopLevelNavigation::refused;
}

}  // namespace lom::shell
