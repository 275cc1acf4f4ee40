// Notifications through the desktop's notification service
// (org.freedesktop.Notifications on the session bus).
#include <gio/gio.h>

#include <memory>

#include "../services/desktop_notifier.hpp"

namespace lom::shell {
namespace {

using Done = std::function<void(std::optional<std::string>)>;

void on_bus(GObject*, GAsyncResult* result, gpointer data);

// One heap object carries the text and the callback through both asynchronous steps. Exactly one
// step frees it: on_bus when there is no bus, else on_notified.
struct Pending {
  std::string app_name, title, body;
  Done done;
};

void on_notified(GObject* source, GAsyncResult* result, gpointer data) {
  // Owned from the first line, so both outcomes below free it once done has run.
  std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
  GError* error = nullptr;
  GVariant* answer = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (answer) {
    g_variant_unref(answer);
    pending->done(std::nullopt);
  } else {
    pending->done(std::string(error ? error->message : "notification failed"));
    if (error) g_error_free(error);
  }
}

void on_bus(GObject*, GAsyncResult* result, gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_finish(result, &error);
  if (!bus) {
    // No call follows, so on_notified will not run: the request is reported and freed here.
    std::unique_ptr<Pending> owned(pending);
    owned->done(std::string(error ? error->message : "no session bus"));
    if (error) g_error_free(error);
    return;
  }
  GVariantBuilder actions, hints;
  g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  // Replaced id 0 asks for a new notification, and expiry -1 leaves its duration to the service.
  // g_variant_new consumes both builders, so they need no clearing. With no reply within 10000 ms
  // the call ends in on_notified with an error.
  g_dbus_connection_call(bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                         "org.freedesktop.Notifications", "Notify",
                         g_variant_new("(susssasa{sv}i)", pending->app_name.c_str(), 0u, "", pending->title.c_str(),
                                       pending->body.c_str(), &actions, &hints, -1),
                         G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, on_notified, pending);
  // The call under way keeps its own reference to the connection, so this one can go at once.
  g_object_unref(bus);
}

}  // namespace

void send_desktop_notification(const std::string& app_name, const std::string& title, const std::string& body,
                               Done done) {
  // Returns before anything is sent; done runs later, from the main loop.
  auto* pending = new Pending{app_name, title, body, std::move(done)};
  g_bus_get(G_BUS_TYPE_SESSION, nullptr, on_bus, pending);
}

}  // namespace lom::shell
