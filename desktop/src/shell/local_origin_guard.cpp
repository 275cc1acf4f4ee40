/*
 * Decides which URL the grant check sees for a loopback page, from the port and binding that serve
 * stores. The binding is read anew on each query, so a lost port counts from the next check on.
 * Before serve, no page is the program's own, and the granted port yields nullopt.
 */
#include "local_origin_guard.hpp"

#include "url_pattern.hpp"

namespace lom::shell {
namespace {

bool is_loopback_name(std::string_view host) { return host == "localhost" || host == "127.0.0.1"; }

// The URL with its authority's port replaced; the rest stays as written.
std::string with_port(std::string_view url, const std::string& host, std::uint16_t port) {
  auto scheme_end = url.find("://");
  auto authority_start = scheme_end + 3;
  auto authority_end = url.find_first_of("/?#", authority_start);
  std::string out(url.substr(0, authority_start));
  out += host + ":" + std::to_string(port);
  if (authority_end != std::string_view::npos) out += url.substr(authority_end);
  return out;
}

}  // namespace

void LocalOriginGuard::serve(std::uint16_t port, std::shared_ptr<const LocalServerBinding> binding) {
  own_port_ = port;
  binding_ = std::move(binding);
}

bool LocalOriginGuard::is_own_server_page(std::string_view page_url) const {
  auto url = parse_url(page_url);
  if (!url || url->scheme != "http" || !is_loopback_name(url->host) || !url->port) return false;
  return own_port_ && *url->port == *own_port_ && binding_ && binding_->bound.load();
}

std::optional<std::string> LocalOriginGuard::url_for_check(std::string_view page_url) const {
  auto url = parse_url(page_url);
  // Anything but plain http on a loopback name with a port passes through unchanged, for the
  // grants to judge.
  if (!url || url->scheme != "http" || !is_loopback_name(url->host) || !url->port) return std::string(page_url);
  const std::uint16_t port = *url->port;
  if (own_port_ && port == *own_port_) {
    if (!binding_ || !binding_->bound.load()) return std::nullopt;
    if (port == granted_port_) return std::string(page_url);
    return with_port(page_url, url->host, granted_port_);
  }
  // The granted loopback origin, but not served by this process.
  if (port == granted_port_) return std::nullopt;
  return std::string(page_url);
}

}  // namespace lom::shell
