// The system's default handlers through GIO, and the file manager through its
// freedesktop D-Bus interface (org.freedesktop.FileManager1), else its folder.
#include <gio/gio.h>

#include <memory>

#include "../services/system_opener.hpp"

namespace lom::shell {
namespace {

// unique_ptr skips its deleter when it holds null, so a call that set no error frees nothing.
struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

std::optional<std::string> launch_default(const std::string& uri) {
  GError* raw = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &raw)) return std::nullopt;
  ErrorPtr error(raw);
  return std::string(error ? error->message : "no handler for " + uri);
}

std::string file_uri(const std::filesystem::path& path) {
  char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  std::string out = uri ? uri : "";
  g_free(uri);
  return out;
}

// Blocks the caller, up to 5000 ms for the call itself. Any failure, from a missing bus to an
// error reply, is just false: its text is dropped, since the caller then tries the folder.
bool show_items_over_dbus(const std::vector<std::filesystem::path>& items) {
  GError* raw = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw);
  ErrorPtr error(raw);
  if (!bus) return false;
  GVariantBuilder uris;
  g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
  for (auto& item : items) g_variant_builder_add(&uris, "s", file_uri(item).c_str());
  raw = nullptr;
  GVariant* answer = g_dbus_connection_call_sync(
      bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
      "ShowItems", g_variant_new("(ass)", &uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &raw);
  error.reset(raw);
  g_object_unref(bus);
  if (!answer) return false;
  g_variant_unref(answer);
  return true;
}

}  // namespace

std::optional<std::string> open_with_system_handler(const std::string& url) { return launch_default(url); }

// Needs at least one item, as the fallback takes the first. An error returned here comes from that
// fallback, not from D-Bus.
std::optional<std::string> reveal_in_file_manager(const std::vector<std::filesystem::path>& items) {
  if (show_items_over_dbus(items)) return std::nullopt;
  // No file manager answers the interface: open the folder of the first item.
  const auto& first = items.front();
  // With an error code a path that is gone does not throw but counts as no directory:
  // "/home/a/x.pdf" opens "/home/a", while a directory opens itself.
  std::error_code error;
  auto folder = std::filesystem::is_directory(first, error) ? first : first.parent_path();
  return launch_default(file_uri(folder));
}

}  // namespace lom::shell
