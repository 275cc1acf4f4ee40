// Which pages of which window may call which command, through the check the
// shell makes on every bridge call.
#include <gtest/gtest.h>

#include <cctype>

#include "context_fixture.hpp"

namespace lom {
namespace {

using testing::built_context;

struct Case {
  const char* what;
  const char* key;
  const char* window;
  const char* page;  // nullptr: the shell's own local scheme
  bool allowed;
};

const Case kCases[] = {
    {"local server page checks for updates", "plugin:updater|check", "main", "http://localhost:1430/dashboard", true},
    {"local server page keeps the computer awake", "set_keep_awake", "main", "http://localhost:1430/dashboard", true},
    {"local server root page", "set_order_alarm", "main", "http://localhost:1430/", true},
    {"local server without a path", "pkcs11_discover", "main", "http://localhost:1430", true},
    {"page with query and fragment", "plugin:app|version", "main", "http://localhost:1430/facturi/_?id=4#top", true},
    {"127.0.0.1 is granted like localhost", "plugin:updater|check", "main", "http://127.0.0.1:1430/", true},
    {"127.0.0.1 page signs with a token", "pkcs11_sign", "main", "http://127.0.0.1:1430/contracte/_", true},
    // Whatever listens there gets nothing, unless the build is made for the development server.
    {"development server", "plugin:process|restart", "main", "http://localhost:3000/start", LOM_TEST_DEV_SERVER != 0},
    {"host written in capitals", "plugin:updater|check", "main", "http://LOCALHOST:1430/x", true},
    {"local scheme page", "plugin:opener|open_url", "main", nullptr, true},
    {"local scheme page, native command", "set_alarm_active", "main", nullptr, true},

    {"window title is not granted", "plugin:window|set_title", "main", "http://localhost:1430/dashboard", false},
    {"log service has no grant", "plugin:log|log", "main", "http://localhost:1430/dashboard", false},
    {"unknown native command", "format_disk", "main", "http://localhost:1430/", false},
    {"opening paths is not granted", "plugin:opener|open_path", "main", "http://localhost:1430/", false},
    {"another window", "plugin:updater|check", "settings", "http://localhost:1430/dashboard", false},
    {"window label is matched whole", "plugin:updater|check", "main2", "http://localhost:1430/", false},
    {"empty window label", "set_keep_awake", "", "http://localhost:1430/", false},
    {"another port", "plugin:updater|check", "main", "http://localhost:1431/", false},
    {"a longer port", "set_keep_awake", "main", "http://localhost:14300/", false},
    {"the scheme's default port", "set_keep_awake", "main", "http://localhost/", false},
    {"127.0.0.1 on the development port", "set_keep_awake", "main", "http://127.0.0.1:3000/", false},
    {"a host that only starts like localhost", "set_keep_awake", "main", "http://localhost:1430.evil.com/", false},
    {"localhost as a subdomain", "set_keep_awake", "main", "http://localhost.evil.com:1430/", false},
    {"credentials that spell the origin", "set_keep_awake", "main", "http://localhost:1430@evil.com/", false},
    {"a backslash ends the host", "set_keep_awake", "main", "http://evil.com\\@localhost:1430/", false},
    {"the ERP service's own site", "plugin:updater|check", "main", "https://app.lom.ro/dashboard", false},
    {"https on the local port", "set_keep_awake", "main", "https://localhost:1430/", false},
    {"a page without a host", "set_keep_awake", "main", "about:blank", false},
    {"a file page", "set_keep_awake", "main", "file:///home/user/index.html", false},
    {"not a URL at all", "set_keep_awake", "main", "localhost:1430", false},
    {"an empty URL", "set_keep_awake", "main", "", false},
    {"a URL with a line break", "set_keep_awake", "main", "http://localhost:1430/\n", false},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class CommandCheck : public ::testing::TestWithParam<Case> {};

TEST_P(CommandCheck, GrantsOrRefusesTheCall) {
  const Case& c = GetParam();
  CallOrigin origin = c.page ? CallOrigin::page(c.page) : CallOrigin::local_scheme();
  std::optional<std::string> refusal = check_command(built_context(), c.key, c.window, origin);
  if (c.allowed) {
    EXPECT_FALSE(refusal.has_value()) << c.what << ": " << refusal.value_or("");
  } else {
    ASSERT_TRUE(refusal.has_value()) << c.what;
    EXPECT_EQ(*refusal, std::string("Command ") + c.key + " not allowed by ACL") << c.what;
  }
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(MainWindow, CommandCheck, ::testing::ValuesIn(kCases), case_name);

TEST(CommandCheckEveryKey, ForeignOriginIsRefusedEveryCommand) {
  for (const auto& [key, grants] : built_context().authority.allowed_commands) {
    EXPECT_TRUE(check_command(built_context(), key, "main", CallOrigin::page("https://app.lom.ro/")).has_value())
        << key;
    EXPECT_FALSE(check_command(built_context(), key, "main", CallOrigin::page("http://127.0.0.1:1430/x")).has_value())
        << key;
  }
}

struct OpenerCase {
  const char* url;
  bool allowed;
};

const OpenerCase kOpenerCases[] = {
    {"mailto:contact@lom.ro", true},
    {"tel:+40721000000", true},
    {"http://example.com/", true},
    {"https://anaf.ro/spv?x=1#a", true},
    {"HTTPS://example.com/", true},  // schemes are case-insensitive
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"ftp://example.com/", false},
    {"smb://server/share", false},
    {"mailto", false},
    {"", false},
    {"https://example.com/\nfile:///x", false},
};

TEST(OpenerScope, OpensOnlyMailTelephoneAndWebLinks) {
  for (const OpenerCase& c : kOpenerCases) {
    EXPECT_EQ(opener_url_allowed(built_context(), c.url), c.allowed) << c.url;
  }
}

}  // namespace
}  // namespace lom
