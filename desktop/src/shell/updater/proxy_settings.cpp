/*
 * Chooses the proxy for a request from environment variables. proxy_for first lets no_proxy_covers
 * rule the host out, then reads the variable for the scheme, and falls back to ALL_PROXY.
 * Variables are read through the EnvironmentLookup argument, so the choice follows from the
 * arguments alone; process_environment supplies the lookup over the real environment. Nothing is
 * kept between calls.
 */
#include "proxy_settings.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace lom::updater {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// An entry may carry a port ("host:8080", "[::1]:443"); the port does not narrow the match here.
std::string_view strip_port(std::string_view entry) {
  if (entry.starts_with('[')) {
    auto close = entry.find(']');
    return close == std::string_view::npos ? entry : entry.substr(1, close - 1);
  }
  // Exactly one colon means "host:port". A bare IPv6 address such as "fe80::1" has more than one
  // and must stay whole.
  if (std::count(entry.begin(), entry.end(), ':') == 1) return entry.substr(0, entry.find(':'));
  return entry;
}

std::optional<std::uint32_t> parse_ipv4(std::string_view text) {
  std::uint32_t address = 0;
  int parts = 0;
  std::size_t i = 0;
  while (parts < 4) {
    std::size_t start = i;
    std::uint32_t value = 0;
    while (i < text.size() && i - start < 3 && std::isdigit(static_cast<unsigned char>(text[i]))) {
      value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
      ++i;
    }
    if (i == start || value > 255) return std::nullopt;
    address = (address << 8) | value;
    ++parts;
    if (parts < 4) {
      if (i >= text.size() || text[i] != '.') return std::nullopt;
      ++i;
    }
  }
  if (i != text.size()) return std::nullopt;
  return address;
}

// "10.0.0.0/8" style entries.
bool ipv4_block_covers(std::string_view entry, std::string_view host) {
  auto slash = entry.find('/');
  if (slash == std::string_view::npos) return false;
  auto network = parse_ipv4(entry.substr(0, slash));
  auto address = parse_ipv4(host);
  auto bits_text = entry.substr(slash + 1);
  // At most two digits, so std::stoi below can neither throw nor overflow.
  if (!network || !address || bits_text.empty() || bits_text.size() > 2 ||
      !std::all_of(bits_text.begin(), bits_text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  int bits = std::stoi(std::string(bits_text));
  if (bits > 32) return false;
  std::uint32_t mask = bits == 0 ? 0 : ~std::uint32_t{0} << (32 - bits);
  return (*network & mask) == (*address & mask);
}

// A variable that holds only blanks counts as unset, so the lower-case name still gets its turn.
std::optional<std::string> first_set(const EnvironmentLookup& env, const std::string& upper) {
  for (const auto& name : {upper, lower(upper)}) {
    if (auto value = env(name); value && !trim(*value).empty()) return std::string(trim(*value));
  }
  return std::nullopt;
}

}  // namespace

EnvironmentLookup process_environment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
  };
}

bool no_proxy_covers(std::string_view no_proxy, std::string_view host) {
  std::string wanted = lower(host);
  // strip_port takes the brackets off an entry, so they must come off the host too for "[::1]" to
  // match.
  if (wanted.starts_with('[') && wanted.ends_with(']')) wanted = wanted.substr(1, wanted.size() - 2);
  while (!wanted.empty() && wanted.back() == '.') wanted.pop_back();
  std::size_t start = 0;
  while (start <= no_proxy.size()) {
    auto comma = no_proxy.find(',', start);
    auto entry = trim(no_proxy.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    // One past the end stops the loop after the last entry; a trailing comma only adds an empty
    // entry, which is skipped.
    start = comma == std::string_view::npos ? no_proxy.size() + 1 : comma + 1;
    if (entry.empty()) continue;
    if (entry == "*") return true;
    if (ipv4_block_covers(entry, wanted)) return true;
    std::string name = lower(strip_port(entry));
    // "*.example.com" becomes ".example.com" and so covers the domain itself as well.
    if (name.starts_with("*.")) name.erase(0, 1);
    while (!name.empty() && name.back() == '.') name.pop_back();
    if (name.empty()) continue;
    // A name without a leading dot also covers its subdomains, but only at a label border:
    // "example.com" covers "a.example.com" and not "badexample.com", where the character before
    // the suffix is "d".
    if (name.front() == '.') {
      // ".example.com" covers the domain itself and everything below it.
      if (wanted == name.substr(1) || wanted.ends_with(name)) return true;
    } else if (wanted == name || (wanted.size() > name.size() && wanted.ends_with(name) &&
                                  wanted[wanted.size() - name.size() - 1] == '.')) {
      return true;
    }
  }
  return false;
}

std::optional<std::string> proxy_for(std::string_view scheme, std::string_view host, const EnvironmentLookup& env) {
  if (auto no_proxy = first_set(env, "NO_PROXY"); no_proxy && no_proxy_covers(*no_proxy, host)) return std::nullopt;
  std::string s = lower(scheme);
  if (s == "https") {
    if (auto proxy = first_set(env, "HTTPS_PROXY")) return proxy;
  } else if (s == "http") {
    if (auto proxy = first_set(env, "HTTP_PROXY")) return proxy;
  }
  // Reached when the scheme's own variable is unset, and for schemes other than http and https.
  return first_set(env, "ALL_PROXY");
}

}  // namespace lom::updater
