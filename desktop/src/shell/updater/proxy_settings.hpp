#pragma once
// The proxy for a URL from the usual environment variables: HTTP_PROXY for http,
// HTTPS_PROXY for https, ALL_PROXY for both, NO_PROXY for hosts to reach directly;
// the upper-case name counts before the lower-case one.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lom::updater {

using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// Reads the process environment.
EnvironmentLookup process_environment();

// The proxy URL to use for scheme and host, or none for a direct connection.
std::optional<std::string> proxy_for(std::string_view scheme, std::string_view host, const EnvironmentLookup& env);

// Whether a NO_PROXY list (comma-separated host names, domains, IP addresses with an
// optional port, "*" for all) covers the host.
bool no_proxy_covers(std::string_view no_proxy, std::string_view host);

}  // namespace lom::updater
