/*
 * Ties a WebDriver session to the program's existing main window. for_this_process returns an
 * Automation only when the arguments or WEBKIT_INSPECTOR_SERVER ask for one. allow hooks the
 * context's automation-started signal, whose handler describes the application and hooks
 * create-web-view; that in turn hands out the view stored by adopt. A session that asks before
 * adopt gets no view.
 */
#include "webdriver_automation.hpp"

#include <glib-unix.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "../automation_request.hpp"

namespace lom::shell {
namespace {

std::vector<std::string> program_arguments() {
  std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  // Each argument ends in a NUL, so "a\0\0b\0" gives "a", "" and "b": empty arguments survive. A
  // last one without its NUL runs to the end of the text.
  for (std::size_t start = 0; start < all.size();) {
    auto end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    args.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  if (!args.empty()) args.erase(args.begin());
  return args;
}

class Automation final : public WebDriverAutomation {
 public:
  Automation(std::string name, std::string version) : name_(std::move(name)), version_(std::move(version)) {}

  ~Automation() override {
    if (sigterm_source_ != 0) g_source_remove(sigterm_source_);
    // The weak pointers hold the addresses of these fields; left registered, GObject would write
    // into freed memory when the widget dies later.
    if (view_) g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
    if (window_) g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  }

  bool awaits_main_window() const override { return !adopted_; }

  void allow(WebKitWebContext* context) override {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), this);
  }

  void adopt(GtkWidget* window, WebKitWebView* view) override {
    adopted_ = true;
    window_ = window;
    view_ = view;
    g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
    g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
    g_signal_connect(view, "close", G_CALLBACK(on_close), this);
    // GLib runs this handler from the main loop, not in signal context, so it may call GTK.
    sigterm_source_ = g_unix_signal_add(SIGTERM, on_sigterm, this);
  }

 private:
  void close_window() {
    // The weak pointer nulls window_ once the window is destroyed, so a second close request does
    // nothing.
    if (window_) gtk_widget_destroy(window_);
  }

  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    auto* self = static_cast<Automation*>(data);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, self->name_.c_str());
    unsigned major = 0, minor = 0, micro = 0;
    // Missing parts stay 0: "2.5" gives 2.5.0. Text that starts with no number sets no version.
    if (std::sscanf(self->version_.c_str(), "%u.%u.%u", &major, &minor, &micro) >= 1) {
      webkit_application_info_set_version(info, major, minor, micro);
    }
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), self);
  }

  // The session's one browsing context is the main window; a second one
  // (a new window or tab asked by the test) is refused.
  static WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
    auto* self = static_cast<Automation*>(data);
    // handed_out_ is never reset, so a later session in the same process is refused as well.
    if (self->handed_out_ || !self->view_) return nullptr;
    self->handed_out_ = true;
    return self->view_;
  }

  static void on_close(WebKitWebView*, gpointer data) { static_cast<Automation*>(data)->close_window(); }

  static gboolean on_sigterm(gpointer data) {
    static_cast<Automation*>(data)->close_window();
    // Keeping the source installed keeps sigterm_source_ valid for the destructor's
    // g_source_remove.
    return G_SOURCE_CONTINUE;
  }

  std::string name_, version_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  guint sigterm_source_ = 0;
  bool adopted_ = false;
  bool handed_out_ = false;
};

}  // namespace

std::unique_ptr<WebDriverAutomation> WebDriverAutomation::for_this_process(std::string name, std::string version) {
  const char* server = std::getenv("WEBKIT_INSPECTOR_SERVER");
  if (!automation_requested(program_arguments(), server ? server : "")) return nullptr;
  return std::make_unique<Automation>(std::move(name), std::move(version));
}

}  // namespace lom::shell
