// Keep-awake on Linux: logind's idle and sleep inhibitor on the system bus,
// held as the file descriptor logind hands back, plus the desktop's idle
// inhibit (org.freedesktop.ScreenSaver) on the session bus where there is one.
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "keep_awake.hpp"

namespace lom {
namespace {

struct ErrorDeleter {
  void operator()(GError* error) const { g_error_free(error); }
};
using Error = std::unique_ptr<GError, ErrorDeleter>;

struct ObjectDeleter {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using Object = std::unique_ptr<T, ObjectDeleter>;

struct VariantDeleter {
  void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
using Variant = std::unique_ptr<GVariant, VariantDeleter>;

// A D-Bus error as "message (error name)", or GLib's own message.
std::string describe(GError* error) {
  if (error == nullptr) return "unknown D-Bus error";
  char* remote_name = g_dbus_error_get_remote_error(error);
  if (remote_name == nullptr) return error->message;
  std::string name = remote_name;
  g_free(remote_name);
  g_dbus_error_strip_remote_error(error);
  return std::string(error->message) + " (" + name + ")";
}

// A session bus is used only when one is known: asking GIO otherwise may
// autolaunch a bus daemon of its own.
bool session_bus_known() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0')
    return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ignored;
  return runtime != nullptr && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored);
}

class DbusKeepAwakeRequest final : public KeepAwakeRequest {
 public:
  DbusKeepAwakeRequest(int inhibitor_fd, Object<GDBusConnection> session, std::optional<guint32> cookie)
      : inhibitor_fd_(inhibitor_fd), session_(std::move(session)), cookie_(cookie) {}
  ~DbusKeepAwakeRequest() override {
    if (session_ && cookie_) {
      Variant answer(g_dbus_connection_call_sync(
          session_.get(), "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver",
          "UnInhibit", g_variant_new("(u)", *cookie_), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, nullptr));
    }
    // Closing logind's descriptor ends its inhibitor.
    close(inhibitor_fd_);
  }

 private:
  int inhibitor_fd_;
  Object<GDBusConnection> session_;
  std::optional<guint32> cookie_;
};

class DbusKeepAwakeFacility final : public KeepAwakeFacility {
 public:
  std::expected<std::unique_ptr<KeepAwakeRequest>, std::string> request(const KeepAwakeOptions& options) override {
    GError* raw = nullptr;
    Object<GDBusConnection> system(g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &raw));
    Error error(raw);
    if (!system) return std::unexpected(describe(error.get()));
    // GIO's shared connections end the process when the bus goes away; a bus
    // daemon restarting must not take the program with it.
    g_dbus_connection_set_exit_on_close(system.get(), FALSE);

    std::string what;
    if (options.system_required) what = "sleep";
    if (options.display_required) what = what.empty() ? "idle" : "idle:" + what;

    GUnixFDList* raw_fds = nullptr;
    Variant answer(g_dbus_connection_call_with_unix_fd_list_sync(
        system.get(), "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "Inhibit",
        g_variant_new("(ssss)", what.c_str(), options.application_name.c_str(), options.reason.c_str(), "block"),
        G_VARIANT_TYPE("(h)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &raw_fds, nullptr, &raw));
    Object<GUnixFDList> fds(raw_fds);
    error.reset(raw);
    if (!answer) return std::unexpected(describe(error.get()));
    gint32 index = -1;
    g_variant_get(answer.get(), "(h)", &index);
    if (!fds) return std::unexpected(std::string("logind answered no inhibitor descriptor"));
    const int fd = g_unix_fd_list_get(fds.get(), index, &raw);
    error.reset(raw);
    if (fd < 0) return std::unexpected(describe(error.get()));

    auto [session, cookie] = inhibit_screensaver(options);
    return std::make_unique<DbusKeepAwakeRequest>(fd, std::move(session), cookie);
  }

 private:
  // The desktop's idle inhibit where the desktop offers one; its absence is no failure.
  static std::pair<Object<GDBusConnection>, std::optional<guint32>> inhibit_screensaver(
      const KeepAwakeOptions& options) {
    if (!options.display_required || !session_bus_known()) return {nullptr, std::nullopt};
    Object<GDBusConnection> session(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    if (!session) return {nullptr, std::nullopt};
    g_dbus_connection_set_exit_on_close(session.get(), FALSE);
    Variant answer(g_dbus_connection_call_sync(
        session.get(), "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver",
        "Inhibit", g_variant_new("(ss)", options.application_name.c_str(), options.reason.c_str()),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, nullptr));
    if (!answer) return {nullptr, std::nullopt};
    guint32 cookie = 0;
    g_variant_get(answer.get(), "(u)", &cookie);
    return {std::move(session), cookie};
  }
};

}  // namespace

KeepAwakeFacility& platform_keep_awake_facility() {
  static DbusKeepAwakeFacility facility;
  return facility;
}

}  // namespace lom
