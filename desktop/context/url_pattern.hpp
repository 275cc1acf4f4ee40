#pragma once
// Page URLs as the bridge check sees them, and the URL patterns of the command
// grants. A pattern names scheme, host and port exactly; a pattern written
// without a path, query or fragment accepts any.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lom {

struct ParsedUrl {
  std::string scheme;                   // lower case, without ':'
  bool has_authority = false;           // "scheme://..." rather than "scheme:..."
  std::string host;                     // lower case; empty without authority
  std::optional<std::uint16_t> port;    // none when absent or the scheme's default
  std::string path;                     // as written ("" when absent)
  std::optional<std::string> query;     // without '?'
  std::optional<std::string> fragment;  // without '#'
};

// Splits an absolute URL; nullopt when it is not one (no scheme, bad port,
// control characters or spaces anywhere, an authority without a host).
std::optional<ParsedUrl> parse_url(std::string_view text);

// "*" matches any run of characters, everything else itself.
bool glob_match(std::string_view pattern, std::string_view text);

class UrlPattern {
 public:
  // nullopt when the text is not an absolute URL with a host.
  static std::optional<UrlPattern> parse(std::string_view text);

  bool matches(std::string_view url) const;
  bool matches(const ParsedUrl& url) const;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::string scheme_;
  std::string host_;
  std::optional<std::uint16_t> port_;
  std::string path_;      // glob; "*" when the pattern has none
  std::string query_;     // glob; "*" when the pattern has none
  std::string fragment_;  // glob; "*" when the pattern has none
};

}  // namespace lom
