/*
 * Checks which proxy is chosen for a scheme and host, and which hosts a no-proxy list covers. Both
 * tests walk a table with non-fatal checks, so a failing row is reported and the rows after it
 * still run. The first hands `proxy_for` its variables through `env`, so none has to be set in the
 * process.
 */
#include <map>

#include <gtest/gtest.h>

#include "proxy_settings.hpp"

namespace lom::updater {
namespace {

// The lookup holds its own copy of the map, so it outlives the argument. A missing name gives
// nullopt, a blank one its blank text, so a case can tell the two apart.
EnvironmentLookup env(std::map<std::string, std::string> values) {
  return [values](const std::string& name) -> std::optional<std::string> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

TEST(ProxySettings, TheUpperCaseNameCountsBeforeTheLowerCase) {
  struct Case {
    std::map<std::string, std::string> vars;
    const char* scheme;
    std::optional<std::string> expected;
  };
  // A blank upper-case value counts as unset and the lower-case one is used. NO_PROXY hides
  // no_proxy as a whole rather than joining it: with "other.test" in the first, "example.test" in
  // the second still gets the proxy.
  const Case cases[] = {
      {{}, "https", std::nullopt},
      {{{"HTTPS_PROXY", "http://upper:1"}, {"https_proxy", "http://lower:1"}}, "https", "http://upper:1"},
      {{{"https_proxy", "http://lower:1"}}, "https", "http://lower:1"},
      {{{"HTTPS_PROXY", " "}, {"https_proxy", "http://lower:1"}}, "https", "http://lower:1"},
      {{{"HTTP_PROXY", "http://plain:1"}}, "https", std::nullopt},
      {{{"HTTP_PROXY", "http://plain:1"}, {"http_proxy", "http://lower:1"}}, "http", "http://plain:1"},
      {{{"ALL_PROXY", "socks5://all:1"}, {"all_proxy", "socks5://lower:1"}}, "https", "socks5://all:1"},
      {{{"all_proxy", "socks5://lower:1"}}, "http", "socks5://lower:1"},
      {{{"HTTPS_PROXY", "http://s:1"}, {"ALL_PROXY", "socks5://all:1"}}, "https", "http://s:1"},
      {{{"HTTPS_PROXY", "http://s:1"}, {"NO_PROXY", "example.test"}}, "https", std::nullopt},
      {{{"HTTPS_PROXY", "http://s:1"}, {"NO_PROXY", "other.test"}, {"no_proxy", "example.test"}}, "https", "http://s:1"},
      {{{"HTTPS_PROXY", "http://s:1"}, {"no_proxy", "example.test"}}, "https", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(proxy_for(c.scheme, "example.test", env(c.vars)), c.expected) << c.scheme << " " << c.vars.size();
  }
}

TEST(ProxySettings, NoProxyListsCoverHostsDomainsAndAddresses) {
  struct Case {
    const char* list;
    const char* host;
    bool covered;
  };
  // A domain matches only at a dot: "lom.ro" covers "app.lom.ro" but not "notlom.ro". Ports and
  // IPv6 brackets do not count.
  const Case cases[] = {
      {"*", "app.lom.ro", true},
      {"app.lom.ro", "app.lom.ro", true},
      {"APP.LOM.RO", "app.lom.ro", true},
      {"lom.ro", "app.lom.ro", true},
      {".lom.ro", "app.lom.ro", true},
      {".lom.ro", "lom.ro", true},
      {"*.lom.ro", "app.lom.ro", true},
      {"lom.ro", "notlom.ro", false},
      {"other.ro, lom.ro", "app.lom.ro", true},
      {"other.ro,,", "app.lom.ro", false},
      {"app.lom.ro:443", "app.lom.ro", true},
      {"127.0.0.1", "127.0.0.1", true},
      {"127.0.0.0/8", "127.0.0.1", true},
      {"10.0.0.0/8", "127.0.0.1", false},
      {"192.168.1.0/24", "192.168.1.77", true},
      {"::1", "[::1]", true},
      {"[::1]:8080", "::1", true},
      {"", "app.lom.ro", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(no_proxy_covers(c.list, c.host), c.covered) << "'" << c.list << "' / " << c.host;
  }
}

}  // namespace
}  // namespace lom::updater
