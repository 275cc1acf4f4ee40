// Keep-awake on Linux against a mock of logind and of the desktop's screen
// saver, on a private bus that the test starts with dbus-daemon.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "keep_awake.hpp"

// Runs the real keep-awake command over D-Bus and then asks the mocks which calls reached them.
// The fixture builds things in a fixed order: bus daemon, environment variables, its own
// connection, the two mocks, then the screen saver's methods, with polling wherever a process
// needs time to come up. Each test calls `set_keep_awake` and compares its answer with the
// inhibitors and recorded calls read back over the fixture's connection. Teardown ends the mocks
// before the bus they are connected to.
extern char** environ;

namespace lom {
namespace {

using namespace std::chrono_literals;

// A child process ended (SIGTERM, then reaped) when the test is done.
class Child {
 public:
  explicit Child(std::vector<std::string> argv) {
    // The pointers lead into `argv`, which the constructor owns by value, so they stay valid until
    // the spawn returns. No PATH search is made, so the first entry must be a full path.
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], nullptr, nullptr, args.data(), environ) != 0) pid_ = -1;
  }
  ~Child() {
    // A pid of -1 must not reach `kill`, where it would mean every process this user may signal.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// A failed call is recorded as a non-fatal test failure and answers null, so callers that read the
// reply check it first. A reply belongs to the caller, who must unref it.
GVariant* call(GDBusConnection* bus, const char* name, const char* path, const char* interface, const char* method,
               GVariant* args, const char* reply_type) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(bus, name, path, interface, method, args,
                                                reply_type ? G_VARIANT_TYPE(reply_type) : nullptr,
                                                G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
  if (error != nullptr) {
    ADD_FAILURE() << method << ": " << error->message;
    g_error_free(error);
  }
  return reply;
}

bool wait_until(auto condition) {
  // The deadline is checked only between calls of `condition`, so a slow condition can run past
  // the 10 seconds.
  for (auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
    if (condition()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

class KeepAwakeOnDbus : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("lom-keep-awake-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    address_ = "unix:path=" + (dir_ / "bus").string();
    // `--nofork` keeps the daemon in the spawned process; if it forked, the pid held by `Child`
    // would no longer be the one to end.
    daemon_.emplace(std::vector<std::string>{"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile",
                                             "--address=" + address_});
    ASSERT_TRUE(daemon_->started()) << "dbus-daemon could not be started";
    // The one private bus stands in for both the system and the session bus.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", address_.c_str(), 1);
    // Both variables are set before the mocks are spawned, because `Child` passes on the
    // environment as it is at that moment.
    setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    ASSERT_TRUE(wait_until([&] { return connect(); })) << "the private bus did not come up";

    logind_.emplace(std::vector<std::string>{"/usr/bin/python3", "-m", "dbusmock", "--template", "logind"});
    screensaver_.emplace(std::vector<std::string>{"/usr/bin/python3", "-m", "dbusmock", "org.freedesktop.ScreenSaver",
                                                  "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"});
    // A started process is not yet on the bus: `AddMethod` below needs the screen saver's name to
    // be owned already.
    ASSERT_TRUE(wait_until([&] {
      return has_owner("org.freedesktop.login1") && has_owner("org.freedesktop.ScreenSaver");
    })) << "the mocks did not come up (python3-dbusmock installed?)";
    // The body `ret = 7` makes each `Inhibit` answer the cookie 7, which the release test expects
    // to see again in `UnInhibit`.
    g_variant_unref(call(bus_, "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                         "org.freedesktop.DBus.Mock", "AddMethod",
                         g_variant_new("(sssss)", "", "Inhibit", "ss", "u", "ret = 7"), nullptr));
    g_variant_unref(call(bus_, "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                         "org.freedesktop.DBus.Mock", "AddMethod",
                         g_variant_new("(sssss)", "", "UnInhibit", "u", "", ""), nullptr));
  }

  void TearDown() override {
    // Teardown also runs after a fatal failure in `SetUp`, so the connection may be null and the
    // optionals empty. Each reset waits for its process to end, so the folder goes only after the
    // daemon has.
    if (bus_ != nullptr) g_object_unref(bus_);
    screensaver_.reset();
    logind_.reset();
    daemon_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  bool connect() {
    // Errors are dropped because the first tries may come before the daemon listens. The flags
    // make this side the authenticating client and have it register with the bus, without which it
    // could not call other names.
    bus_ = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    return bus_ != nullptr;
  }

  bool has_owner(const char* name) {
    GVariant* reply = g_dbus_connection_call_sync(
        bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
    // Unlike `call`, a failed query is no test failure here, only a "not yet" for the polling
    // loop.
    if (reply == nullptr) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
  }

  struct Inhibitor {
    std::string what, who, why, mode;
  };
  std::vector<Inhibitor> inhibitors() {
    GVariant* reply = call(bus_, "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                           "ListInhibitors", nullptr, "(a(ssssuu))");
    std::vector<Inhibitor> out;
    // An empty list can also mean a failed call, but `call` has then already failed the test.
    if (reply == nullptr) return out;
    GVariantIter* iter = nullptr;
    g_variant_get(reply, "(a(ssssuu))", &iter);
    const char *what, *who, *why, *mode;
    guint32 uid, pid;
    // `&s` lends pointers into `reply`, so the strings are copied into `out` before the reply is
    // released. The uid and pid are read only to match the tuple's type.
    while (g_variant_iter_next(iter, "(&s&s&s&suu)", &what, &who, &why, &mode, &uid, &pid)) {
      out.push_back({what, who, why, mode});
    }
    g_variant_iter_free(iter);
    g_variant_unref(reply);
    return out;
  }

  // The screen saver mock's calls of `method`, each as its arguments' text.
  std::vector<std::string> screensaver_calls(const char* method) {
    GVariant* reply = call(bus_, "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                           "org.freedesktop.DBus.Mock", "GetMethodCalls", g_variant_new("(s)", method), "(a(tav))");
    std::vector<std::string> out;
    if (reply == nullptr) return out;
    GVariant* calls = g_variant_get_child_value(reply, 0);
    // Each entry is a timestamp and an array of variants; child 1 is the arguments. Every child
    // fetched is a reference of its own and is released separately.
    for (gsize i = 0; i < g_variant_n_children(calls); ++i) {
      GVariant* entry = g_variant_get_child_value(calls, i);
      GVariant* args = g_variant_get_child_value(entry, 1);
      // FALSE drops the type of the whole, but values inside variants keep theirs where the text
      // alone is ambiguous: the cookie prints as `[<uint32 7>]`, a string simply as `[<'LOM'>]`.
      gchar* text = g_variant_print(args, FALSE);
      out.push_back(text);
      g_free(text);
      g_variant_unref(args);
      g_variant_unref(entry);
    }
    g_variant_unref(calls);
    g_variant_unref(reply);
    return out;
  }

  std::filesystem::path dir_;
  std::string address_;
  std::optional<Child> daemon_, logind_, screensaver_;
  GDBusConnection* bus_ = nullptr;
};

TEST_F(KeepAwakeOnDbus, InhibitorAppearsOnceForTwoRequestsAndGoesOnRelease) {
  const std::string reason = "Alarm\u0103 comenzi viniete \u2014 a\u0219teapt\u0103 comenzi noi";
  auto first = set_keep_awake(true);
  ASSERT_TRUE(first.has_value()) << first.error();
  EXPECT_EQ(*first, true);
  auto second = set_keep_awake(true);
  ASSERT_TRUE(second.has_value()) << second.error();
  EXPECT_EQ(*second, true);

  // Two requests, yet one inhibitor and one `Inhibit`: the second request must find the first
  // still held.
  const auto held = inhibitors();
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].what, "idle:sleep");
  EXPECT_EQ(held[0].who, "LOM");
  EXPECT_EQ(held[0].why, reason);
  EXPECT_EQ(held[0].mode, "block");
  const auto inhibits = screensaver_calls("Inhibit");
  ASSERT_EQ(inhibits.size(), 1u);
  EXPECT_EQ(inhibits[0], "[<'LOM'>, <'" + reason + "'>]");

  auto released = set_keep_awake(false);
  ASSERT_TRUE(released.has_value()) << released.error();
  EXPECT_EQ(*released, false);
  // A logind inhibitor ends when its file descriptor is closed, not through a call with a reply,
  // so the list may lag behind the release.
  EXPECT_TRUE(wait_until([&] { return inhibitors().empty(); })) << "logind still lists the inhibitor";
  EXPECT_EQ(screensaver_calls("UnInhibit"), std::vector<std::string>{"[<uint32 7>]"});
}

TEST_F(KeepAwakeOnDbus, MissingLogindAnswersTheDbusErrorAndHoldsNothing) {
  logind_.reset();
  // The mock's process is gone by now, but the bus gives up the name only once it notices the
  // closed connection.
  ASSERT_TRUE(wait_until([&] { return !has_owner("org.freedesktop.login1"); }));
  auto refused = set_keep_awake(true);
  ASSERT_FALSE(refused.has_value());
  // `rfind` from position 0 can match only at the start, so this checks the prefix; the D-Bus
  // error text follows it.
  EXPECT_EQ(refused.error().rfind("aser\u021biunea de putere a e\u0219uat: ", 0), 0u) << refused.error();
  EXPECT_NE(refused.error().find("org.freedesktop.login1"), std::string::npos) << refused.error();
  // A refusal by logind must leave no screen saver inhibitor behind.
  EXPECT_TRUE(screensaver_calls("Inhibit").empty());
  auto released = set_keep_awake(false);
  ASSERT_TRUE(released.has_value());
  EXPECT_EQ(*released, false);
}

}  // namespace
}  // namespace lom
