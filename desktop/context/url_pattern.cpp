/*
 * Splits absolute URLs into parts and tests them against patterns made from URLs. Patterns and
 * page URLs go through the same parser, so letter case in scheme and host, default ports and
 * backslashes are evened out alike on both sides. Scheme, host and port must then be equal, while
 * path, query and fragment are compared as globs. A URL that does not parse matches no pattern.
 */
#include "url_pattern.hpp"

#include <algorithm>
#include <charconv>

namespace lom {
namespace {

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(), ascii_lower);
  return out;
}

bool is_scheme_char(char c, bool first) {
  bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (first) return alpha;
  return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The default port of a scheme that has one: a URL written with it names no port.
std::optional<std::uint16_t> special_default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return std::nullopt;
}

// For these schemes a backslash counts as a slash. "file" belongs here although it has no default
// port and may lack a host.
bool is_special(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" ||
         scheme == "file";
}

bool is_forbidden_host_char(char c) {
  switch (c) {
    case ' ':
    case '#':
    case '%':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<ParsedUrl> parse_url(std::string_view text) {
  // Page URLs come canonical from the web view; anything with blanks or
  // control characters is not one, and must not be guessed at.
  for (unsigned char c : text) {
    // Reading the bytes as unsigned lets UTF-8 bytes above 0x7f through; as signed values they
    // would be negative and fail this test.
    if (c <= 0x20 || c == 0x7f) return std::nullopt;
  }
  std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  for (std::size_t i = 0; i < colon; ++i) {
    if (!is_scheme_char(text[i], i == 0)) return std::nullopt;
  }

  ParsedUrl url;
  url.scheme = lowered(text.substr(0, colon));
  std::string_view rest = text.substr(colon + 1);
  const bool special = is_special(url.scheme);
  auto is_slash = [special](char c) { return c == '/' || (special && c == '\\'); };

  // The fragment ends the URL, the query ends what comes before it.
  if (std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
    // A bare "#" gives an empty fragment, which stays distinct from having none; the query works
    // likewise.
    url.fragment = std::string(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  if (std::size_t question = rest.find('?'); question != std::string_view::npos) {
    url.query = std::string(rest.substr(question + 1));
    rest = rest.substr(0, question);
  }

  if (rest.size() >= 2 && is_slash(rest[0]) && is_slash(rest[1])) {
    url.has_authority = true;
    rest = rest.substr(2);
    std::size_t end = 0;
    while (end < rest.size() && !is_slash(rest[end])) ++end;
    std::string_view authority = rest.substr(0, end);
    rest = rest.substr(end);

    // Credentials do not change where the page comes from; the host is what counts.
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
      authority = authority.substr(at + 1);
    }
    std::string_view host = authority;
    std::string_view port;
    // A bracketed IPv6 address contains colons of its own, so the port is looked for after the
    // bracket: "[::1]:8080" gives host "[::1]" and port 8080.
    if (!authority.empty() && authority.front() == '[') {
      std::size_t close = authority.find(']');
      if (close == std::string_view::npos) return std::nullopt;
      host = authority.substr(0, close + 1);
      std::string_view after = authority.substr(close + 1);
      if (!after.empty()) {
        if (after.front() != ':') return std::nullopt;
        port = after.substr(1);
      }
    } else if (std::size_t port_colon = authority.rfind(':'); port_colon != std::string_view::npos) {
      host = authority.substr(0, port_colon);
      port = authority.substr(port_colon + 1);
    }
    if (host.empty() && url.scheme != "file") return std::nullopt;
    // Bracketed hosts are exempt because their colons and brackets are in the forbidden set.
    // Percent signs are refused, so an encoded host is never decoded or compared.
    if (!host.empty() && host.front() != '[' && std::ranges::any_of(host, is_forbidden_host_char)) {
      return std::nullopt;
    }
    url.host = lowered(host);

    if (!port.empty()) {
      if (!std::ranges::all_of(port, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
      unsigned value = 0;
      auto [ptr, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
      if (ec != std::errc() || ptr != port.data() + port.size() || value > 65535) return std::nullopt;
      if (special_default_port(url.scheme) != static_cast<std::uint16_t>(value)) {
        url.port = static_cast<std::uint16_t>(value);
      }
    }
  } else if (special && url.scheme != "file") {
    return std::nullopt;  // "http:foo" names no host
  }

  url.path = std::string(rest);
  if (special) std::ranges::replace(url.path, '\\', '/');
  return url;
}

bool glob_match(std::string_view pattern, std::string_view text) {
  // Iterative matcher with one backtrack point: linear enough for short patterns.
  std::size_t p = 0, t = 0;
  // Only the latest star is remembered. Earlier pieces have matched as far left as possible, which
  // leaves the most text for the rest, so going back to an older star could not help.
  std::size_t star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      // Lets the star swallow one more character and retries what follows it. For "a*c" and
      // "abcc", the star first takes "b", then "bc" when the first "c" leaves text over, and the
      // match succeeds.
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // With the text used up, whatever is left of the pattern had to be stars, which match nothing.
  return p == pattern.size();
}

// Stars work only in path, query and fragment. One in the host is kept as an ordinary character
// and compared exactly.
std::optional<UrlPattern> UrlPattern::parse(std::string_view text) {
  auto url = parse_url(text);
  if (!url || !url->has_authority || url->host.empty()) return std::nullopt;
  UrlPattern pattern;
  pattern.text_ = std::string(text);
  pattern.scheme_ = url->scheme;
  pattern.host_ = url->host;
  pattern.port_ = url->port;
  pattern.path_ = (url->path.empty() || url->path == "/") ? "*" : url->path;
  pattern.query_ = (!url->query || url->query->empty()) ? "*" : *url->query;
  pattern.fragment_ = (!url->fragment || url->fragment->empty()) ? "*" : *url->fragment;
  return pattern;
}

bool UrlPattern::matches(std::string_view url) const {
  auto parsed = parse_url(url);
  return parsed && matches(*parsed);
}

bool UrlPattern::matches(const ParsedUrl& url) const {
  if (!url.has_authority) return false;
  if (url.scheme != scheme_ || url.host != host_ || url.port != port_) return false;
  if (!glob_match(path_, url.path.empty() ? "/" : url.path)) return false;
  if (!glob_match(query_, url.query.value_or(""))) return false;
  return glob_match(fragment_, url.fragment.value_or(""));
}

}  // namespace lom
