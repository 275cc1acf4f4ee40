// The window shell on GTK 3 + WebKitGTK: the event loop, the main window with
// its web view, the bridge (user scripts at document start in the top frame,
// one script message handler, answers run as script in the page) and the
// delivery of events and channel messages to the page.
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <utility>

#include "../bridge_internals_script.hpp"
#include "../bridge_router.hpp"
#include "../builder_parts.hpp"
#include "../close_request.hpp"
#include "../local_origin_guard.hpp"
#include "../navigation_policy.hpp"
#include "../opened_document.hpp"
#include "../services/path_service.hpp"
#include "../services/system_opener.hpp"
#include "../services/event_service.hpp"
#include "../web_painting.hpp"
#include "webdriver_automation.hpp"
#include "script_reply.hpp"
#include "app_context.hpp"
#include "url_pattern.hpp"

namespace lom::shell {
namespace {

// The channel id from the form a page passes it in ({"__LOM_CHANNEL__": id}).
std::optional<std::uint64_t> channel_id(const nlohmann::json& channel) {
  if (channel.is_object()) {
    auto it = channel.find("__LOM_CHANNEL__");
    if (it == channel.end()) it = channel.find("id");
    if (it != channel.end() && it->is_number_unsigned()) return it->get<std::uint64_t>();
  }
  if (channel.is_number_unsigned()) return channel.get<std::uint64_t>();
  return std::nullopt;
}

// The web view's storage (local storage, IndexedDB, cookies) in the program's
// per-user data folder, so that it survives a restart.
struct StorageFolders {
  std::string data, cache;
};
StorageFolders storage_folders(const std::string& identifier) {
  return {(std::filesystem::path(g_get_user_data_dir()) / identifier).string(),
          (std::filesystem::path(g_get_user_cache_dir()) / identifier).string()};
}

// The storage holds the refresh token and cached answers of the service: only
// the user may enter it, whatever the umask, also when an older run made it.
// The folder itself is tightened, never what a link in its place points at.
void make_private_folder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), error);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 07777) != 0700) ::fchmod(fd, 0700);
  ::close(fd);
}

// The program's path as this process started. An update swaps the program's
// folder, after which /proc/self/exe names the old files' new place (gone), so
// the path is taken before any update can run.
std::string started_program_path() {
  std::error_code error;
  std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error) return {};
  static constexpr std::string_view kDeleted = " (deleted)";
  if (program.ends_with(kDeleted)) program.resize(program.size() - kDeleted.size());
  return program;
}

// Starts this program again in place of this process. Every descriptor but the
// standard three is closed by exec, so the new program can take the port.
std::optional<std::string> restart_in_place(std::string program) {
  std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  for (std::size_t start = 0; start < all.size();) {
    auto end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    args.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::error_code error;
  for (auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    int fd = std::atoi(entry.path().filename().c_str());
    if (fd > 2) fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  // After an update the running file has been replaced: start the program's path,
  // which now holds the new version, not the old file that /proc/self/exe still names.
  if (program.empty() || access(program.c_str(), X_OK) != 0) program = "/proc/self/exe";
  execv(program.c_str(), argv.data());
  return std::string("restart failed: ") + std::strerror(errno);
}

// The pages' language, whatever the system's locale: WebKit takes it for the
// format of date fields (day first), navigator.language and Accept-Language.
// Under the "C" locale it would be American English, month first.
void speak_romanian(WebKitWebContext* web_context) {
  static const gchar* const kPageLanguages[] = {"ro-RO", "ro", nullptr};
  webkit_web_context_set_preferred_languages(web_context, kPageLanguages);
}

struct Window {
  std::string label;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  std::string committed_uri;  // the URL of the document the top frame shows
  std::uint64_t page_load = 0;  // counts the documents the top frame has shown
  DocumentOpenLimit open_limit{kMaxOpensPerMinute, std::chrono::minutes(1)};
  RequestedSaves requested_saves;  // links to the page's files, until their saves start
  bool shows_notice = false;       // a message of the program's in place of any page
  // The last save failure the page was told of, and when: a page replaced just after may
  // never have shown it, so the next page is told again.
  std::optional<std::pair<nlohmann::json, std::chrono::steady_clock::time_point>> failure_told;
  // The saves that failed lately, told or not: counted again on the next page
  // with those its page never got, since the page they were told to may have gone.
  std::deque<std::pair<std::string, std::chrono::steady_clock::time_point>> failed_lately;
  CloseRequests close;            // the user's requests to close it, and the page's answers
  GtkWidget* question = nullptr;  // the page's question before it is left, while shown
};

// How long after a page was told of a failed save its replacement is told again (about
// as long as the page shows the message).
constexpr std::chrono::seconds kRetellFailureWithin{4};

std::string escaped_html(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

// The notice as a page of its own: no script, nothing it may fetch.
std::string notice_page(const App::WindowNotice& notice) {
  return "<!doctype html><html lang=\"ro\"><head><meta charset=\"utf-8\">"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">"
         "<title>" + escaped_html(notice.heading) + "</title><style>"
         "body{font-family:sans-serif;margin:0;display:flex;align-items:center;justify-content:center;"
         "min-height:100vh;background:#f8fafc;color:#0f172a}"
         "main{max-width:36rem;padding:2rem;text-align:center}h1{font-size:1.5rem}p{font-size:1rem;line-height:1.5}"
         "</style></head><body><main role=\"alert\"><h1>" + escaped_html(notice.heading) + "</h1><p>" +
         escaped_html(notice.text) + "</p></main></body></html>";
}

// The address a policy decision is about: the request of a navigation, the response of a load.
std::string decision_address(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  const char* uri = nullptr;
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    WebKitURIResponse* response = webkit_response_policy_decision_get_response(WEBKIT_RESPONSE_POLICY_DECISION(decision));
    uri = response ? webkit_uri_response_get_uri(response) : nullptr;
  } else {
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = action ? webkit_navigation_action_get_request(action) : nullptr;
    uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  }
  return uri ? uri : "";
}

constexpr std::string_view kNoticeAddress = "about:blank";

// WebKit serves its remote inspector, without any authentication, on the
// address these name; anyone who connects drives the signed-in page and its
// bridge. Only WebDriver's session needs it, on the loopback address the
// driver gave (checked before automation is accepted); they are dropped
// before WebKit first reads them, so the web processes never see them either.
void forget_inspector_variables(bool automated) {
  if (!automated) g_unsetenv("WEBKIT_INSPECTOR_SERVER");
  g_unsetenv("WEBKIT_INSPECTOR_HTTP_SERVER");
}

class GtkWebkitApplication final : public Application, public App {
 public:
  GtkWebkitApplication(AppContext context, Builder::Parts parts)
      : context_(std::move(context)),
        parts_(std::move(parts)),
        key_(make_bridge_key()),
        program_path_(started_program_path()) {}

  std::optional<std::string> init() {
    auto services = make_services(parts_, context_);
    if (!services) return services.error();
    services_ = std::move(*services);
    auto events = std::make_unique<EventService>(
        [this](std::uint64_t handler, const nlohmann::json& message) { run_callback(handler, message); });
    events_ = events.get();
    services_.insert(services_.begin(), std::move(events));
    router_ = std::make_unique<BridgeRouter>(context_, services_, parts_.managed, parts_.handler, guard_);
    automation_ = WebDriverAutomation::for_this_process(context_.config.identifier, context_.config.version);
    forget_inspector_variables(automation_ != nullptr);
    // Chosen once, before WebKit is first used, from what this machine has.
    const auto painting = choose_web_painting(read_painting_facts([](const char* name) { return std::getenv(name); }));
    painting_ = painting.painting;
    std::fprintf(stderr, "%s\n", painting_log_line(painting).c_str());
    return std::nullopt;
  }

  // --- Application ---------------------------------------------------------

  std::expected<int, std::string> run() override {
    if (!gtk_init_check(nullptr, nullptr)) return std::unexpected("failed to open the display");
    // The setup step runs once the loop has started, before any window exists.
    g_idle_add_full(
        G_PRIORITY_HIGH,
        [](gpointer data) -> gboolean {
          auto* self = static_cast<GtkWebkitApplication*>(data);
          if (self->parts_.setup) self->parts_.setup(*self);
          if (self->windows_.empty()) self->quit();  // nothing was opened: nothing to run
          return G_SOURCE_REMOVE;
        },
        this, nullptr);
    gtk_main();
    close_windows();
    if (restart_) {
      if (auto failed = restart_in_place(program_path_)) return std::unexpected(*failed);
    }
    return exit_code_;
  }

  // --- App -----------------------------------------------------------------

  const AppContext& context() const override { return context_; }

  std::optional<std::string> open_window(const WindowOptions& options) override {
    for (auto& existing : windows_) {
      if (existing->label == options.label) return "a window with the label `" + options.label + "` already exists";
    }
    auto window = std::make_unique<Window>();
    window->label = options.label;
    window->shows_notice = options.notice.has_value();
    // The window's own pages are those of the server it starts on, whoever answers there.
    if (auto start = parse_url(options.url); !window->shows_notice && start && start->has_authority) {
      const std::string port = start->port ? ":" + std::to_string(*start->port) : "";
      start_origins_.push_back(start->scheme + "://" + start->host + port);
      if (start->host == "localhost") start_origins_.push_back(start->scheme + "://127.0.0.1" + port);
    }

    auto folders = storage_folders(context_.config.identifier);
    make_private_folder(folders.data);
    make_private_folder(folders.cache);
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
        "base-data-directory", folders.data.c_str(), "base-cache-directory", folders.cache.c_str(), nullptr);
    WebKitCookieManager* cookies = webkit_website_data_manager_get_cookie_manager(data);
    webkit_cookie_manager_set_persistent_storage(
        cookies, (std::filesystem::path(folders.data) / "cookies.sqlite").c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    WebKitWebContext* web_context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    speak_romanian(web_context);
    const bool automated = automation_ && automation_->awaits_main_window();
    if (automated) automation_->allow(web_context);
    g_signal_connect(web_context, "download-started", G_CALLBACK(on_download_started), this);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    add_bridge_scripts(content);
    g_signal_connect(content, "script-message-received::lomShell", G_CALLBACK(on_message), this);
    webkit_user_content_manager_register_script_message_handler(content, kBridgeHandlerName);

    window->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context,
                                                "user-content-manager", content, "is-controlled-by-automation",
                                                gboolean(automated), nullptr));
    g_object_unref(web_context);
    g_object_unref(content);
    g_signal_connect(window->view, "decide-policy", G_CALLBACK(on_decide_policy), this);
    g_signal_connect(window->view, "create", G_CALLBACK(on_create), this);
    // A document opens after its download, when the click's gesture has passed; the
    // request still reaches on_create, which opens no window of any kind.
    webkit_settings_set_javascript_can_open_windows_automatically(webkit_web_view_get_settings(window->view), TRUE);
    // A page kept for going back is frozen with its open storage transactions, and the
    // next page's reads and writes of those stores wait for them forever.
    webkit_settings_set_enable_page_cache(webkit_web_view_get_settings(window->view), FALSE);
    if (painting_ == WebPainting::no_compositing) {
      webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(window->view),
                                                       WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    g_signal_connect(window->view, "load-failed", G_CALLBACK(on_load_failed), this);
    g_signal_connect(window->view, "load-changed", G_CALLBACK(on_load_changed), this);
    g_signal_connect(window->view, "notify::uri", G_CALLBACK(on_uri_changed), this);
    g_signal_connect(window->view, "script-dialog", G_CALLBACK(on_script_dialog), this);
    g_signal_connect(window->view, "close", G_CALLBACK(on_view_close), this);

    window->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* gtk_window = GTK_WINDOW(window->window);
    gtk_window_set_title(gtk_window, options.title.c_str());
    gtk_window_set_default_size(gtk_window, options.width, options.height);
    if (options.min_width > 0 || options.min_height > 0) {
      GdkGeometry geometry{};
      geometry.min_width = options.min_width;
      geometry.min_height = options.min_height;
      gtk_window_set_geometry_hints(gtk_window, nullptr, &geometry, GDK_HINT_MIN_SIZE);
    }
    set_icon(gtk_window);
    gtk_container_add(GTK_CONTAINER(window->window), GTK_WIDGET(window->view));
    g_signal_connect(window->window, "focus-in-event", G_CALLBACK(on_focus_in), this);
    g_signal_connect(window->window, "focus-out-event", G_CALLBACK(on_focus_out), this);
    g_signal_connect(window->window, "delete-event", G_CALLBACK(on_delete_event), this);
    g_signal_connect(window->window, "destroy", G_CALLBACK(on_destroy), this);

    if (options.notice) {
      webkit_settings_set_enable_javascript_markup(webkit_web_view_get_settings(window->view), FALSE);
      webkit_web_view_load_html(window->view, notice_page(*options.notice).c_str(), kNoticeAddress.data());
    } else {
      webkit_web_view_load_uri(window->view, options.url.c_str());
    }
    gtk_widget_show_all(window->window);
    gtk_window_present(gtk_window);
    if (automated) automation_->adopt(window->window, window->view);
    windows_.push_back(std::move(window));
    return std::nullopt;
  }

  void exit(int code) override {
    run_on_main([this, code] {
      exit_code_ = code;
      quit();
    });
  }

  void restart() override {
    run_on_main([this] {
      restart_ = true;
      quit();
    });
  }

  void emit(const std::string& event, const nlohmann::json& payload) override {
    run_on_main([this, event, payload] { events_->emit(event, payload); });
  }

  void serve_local_origin(std::uint16_t port, std::shared_ptr<const LocalServerBinding> binding) override {
    guard_.serve(port, std::move(binding));
    local_port_ = port;
  }

  void show_notice(const WindowNotice& notice) override {
    run_on_main([this, notice] {
      for (auto& window : windows_) {
        if (!window->view) continue;
        window->shows_notice = true;
        webkit_web_view_stop_loading(window->view);
        webkit_settings_set_enable_javascript_markup(webkit_web_view_get_settings(window->view), FALSE);
        webkit_web_view_load_html(window->view, notice_page(notice).c_str(), kNoticeAddress.data());
      }
    });
  }

 private:
  // Origins whose pages hold the bridge key: the grants' remote origins and
  // this process's own server.
  std::vector<std::string> key_origins() const {
    std::vector<std::string> origins;
    for (auto& capability : context_.authority.capabilities) {
      for (auto& pattern : capability.remote_urls) {
        auto origin = origin_of(pattern);
        if (!origin.empty()) origins.push_back(origin);
      }
    }
    if (local_port_) {
      origins.push_back("http://localhost:" + std::to_string(*local_port_));
      origins.push_back("http://127.0.0.1:" + std::to_string(*local_port_));
    }
    return origins;
  }

  void add_bridge_scripts(WebKitUserContentManager* content) {
    auto add = [content](const std::string& source) {
      WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
      webkit_user_content_manager_add_script(content, script);
      webkit_user_script_unref(script);
    };
    add(bridge_internals_script(key_, key_origins()));
    for (auto script : context_.bridge_scripts) add(std::string(script));
    for (auto& service : services_) {
      if (auto script = service->init_script(); !script.empty()) add(std::string(script));
    }
  }

  void set_icon(GtkWindow* window) {
    const auto& icon = context_.default_icon;
    if (icon.width == 0 || icon.height == 0 || icon.rgba.size() < std::size_t(icon.width) * icon.height * 4) return;
    GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, int(icon.width),
                                                  int(icon.height), int(icon.width) * 4);
    g_bytes_unref(bytes);
    gtk_window_set_icon(window, pixbuf);
    g_object_unref(pixbuf);
  }

  Window* window_of_view(WebKitWebView* view) {
    for (auto& window : windows_) {
      if (window->view == view) return window.get();
    }
    return nullptr;
  }
  Window* window_of_widget(GtkWidget* widget) {
    for (auto& window : windows_) {
      if (window->window == widget) return window.get();
    }
    return nullptr;
  }
  Window* window_of_content(WebKitUserContentManager* content) {
    for (auto& window : windows_) {
      if (window->view && webkit_web_view_get_user_content_manager(window->view) == content) return window.get();
    }
    return nullptr;
  }

  void quit() {
    if (quitting_) return;
    quitting_ = true;
    gtk_main_quit();
  }

  void close_windows() {
    auto windows = std::move(windows_);
    for (auto& window : windows) {
      if (window->window) gtk_widget_destroy(window->window);
    }
    // Let the web processes see their views go before the process ends.
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  }

  void run_callback(std::uint64_t handler, const nlohmann::json& message) {
    std::string script = "window.__LOM_SHELL_INTERNALS__ && window.__LOM_SHELL_INTERNALS__.runCallback(" +
                         std::to_string(handler) + ", " + dump_for_script(message) + ");";
    for (auto& window : windows_) {
      if (window->view) {
        webkit_web_view_evaluate_javascript(window->view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                            nullptr);
      }
    }
  }

  ChannelSend channel_sender() {
    return [this](const nlohmann::json& channel, const nlohmann::json& message) {
      auto id = channel_id(channel);
      if (!id) return;
      run_on_main([this, id = *id, message] { run_callback(id, message); });
    };
  }

  Window* window_of_label(const std::string& label) {
    for (auto& window : windows_) {
      if (window->label == label) return window.get();
    }
    return nullptr;
  }

  // The answer runs as script in the view that asked, on the main thread, and only
  // while that view still shows the document that asked: one for a page that has
  // gone is dropped (the page's bridge would drop it too, by its load's token).
  void handle_message(Window& window, std::string& text, MessageAddress to) {
    Reply answer = [this, label = window.label, page_load = window.page_load, to](CommandResult result) {
      run_on_main([this, label, page_load, script = answer_script(to, result)] {
        Window* asked = window_of_label(label);
        if (!asked || !asked->view || asked->page_load != page_load) return;
        webkit_web_view_evaluate_javascript(asked->view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                            nullptr);
      });
    };
    router_->receive(text, key_, window.label, window.committed_uri, std::move(answer), channel_sender(), this);
  }

  // --- signal handlers -----------------------------------------------------

  // The message's value is WebKit's, in a script context of WebKit's: it is read
  // here, once, and nothing of it is kept.
  static void on_message(WebKitUserContentManager* content, WebKitJavascriptResult* result, gpointer data) {
    auto* self = static_cast<GtkWebkitApplication*>(data);
    Window* window = self->window_of_content(content);
    if (!window) return;
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    std::string text;
    if (jsc_value_is_string(value)) {
      char* raw = jsc_value_to_string(value);
      if (raw) {
        text = raw;
        explicit_bzero(raw, text.size());
      }
      g_free(raw);
    }
    // No address to answer at, or too deep or too large for a call of ours: no
    // answer at all, and nothing built of it.
    auto to = take_message_address(text);
    if (!to || !bridge_message_within_limits(text)) {
      wipe_text(text);
      return;
    }
    self->handle_message(*window, text, std::move(*to));
  }

  // What the main window does with a top-level navigation to `url`: true when
  // it is shown, else it was handed to the system's handler or refused.
  std::vector<std::string> navigation_origins() const {
    auto origins = key_origins();
    origins.insert(origins.end(), start_origins_.begin(), start_origins_.end());
    return origins;
  }

  bool show_in_window(const std::string& url) {
    switch (top_level_navigation(url, navigation_origins())) {
      case TopLevelNavigation::stay:
        return true;
      case TopLevelNavigation::system_handler:
        if (opener_url_allowed(context_, url)) open_with_system_handler(url);
        return false;
      case TopLevelNavigation::refused:
        return false;
    }
    return false;
  }

  // Every document of the main frame, however it was reached (a link, a script,
  // a frame's top.location, a redirect), is judged by its response's address
  // before it is shown.
  static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer data) {
    auto* self = static_cast<GtkWebkitApplication*>(data);
    if (Window* window = self->window_of_view(view); window && window->shows_notice) {
      // The notice is the window's only page: nothing is loaded from anywhere.
      if (type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION && decision_address(decision, type) == kNoticeAddress) {
        return FALSE;
      }
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
      self->note_requested_save(view, WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      // A save is no new page; and only a page of the program's own may be renewing.
      if (decision_address(decision, type).starts_with("blob:") || !self->shows_own_page(view)) return FALSE;
      hold_until_renewal_ends(view, decision);
      return TRUE;
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    auto* response_decision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (!webkit_response_policy_decision_is_main_frame_main_resource(response_decision)) return FALSE;
    const char* uri = webkit_uri_response_get_uri(webkit_response_policy_decision_get_response(response_decision));
    const std::string address = uri ? uri : "";
    if (self->show_in_window(address)) return FALSE;
    webkit_policy_decision_ignore(decision);
    // WebKit turns a link's download it could not start (a name it cannot send) into a
    // navigation to the file: the save failed, and the user hears of it, each time (a
    // navigation of the page, not one of a burst of saves).
    if (address.starts_with("blob:")) {
      if (Window* window = self->window_of_view(view)) {
        self->report_lost_saves(window->requested_saves.started(address));
      }
      self->report_save(std::string(without_fragment(address)), save_failed_message(""), true);
    }
    return TRUE;
  }

  // A page replaced while it renews the session would lose the service's answer,
  // and with it the one refresh token the service still takes (it rotates them):
  // the next page would sign the user out. So a new page waits until the renewal
  // the page has under way has ended and its token is kept; a page that does not
  // answer holds it back no longer than kRenewalHoldLimitMs.
  static constexpr const char* kRenewalEndedScript =
      "try { await window.__LOM_SESSION_RENEWAL__; } catch (_) {} return true;";
  static constexpr guint kRenewalHoldLimitMs = 10000;
  struct HeldNavigation {
    WebKitPolicyDecision* decision;
    guint limit = 0;
    int owners = 2;  // the page's answer and the limit's timer
    bool decided = false;
  };
  static void release_navigation(HeldNavigation* held) {
    if (!held->decided) {
      held->decided = true;
      webkit_policy_decision_use(held->decision);
    }
    if (--held->owners == 0) {
      g_object_unref(held->decision);
      delete held;
    }
  }
  bool shows_own_page(WebKitWebView* view) {
    Window* window = window_of_view(view);
    return window && !window->committed_uri.empty() &&
           top_level_navigation(window->committed_uri, navigation_origins()) == TopLevelNavigation::stay;
  }
  static void hold_until_renewal_ends(WebKitWebView* view, WebKitPolicyDecision* decision) {
    auto* held = new HeldNavigation{WEBKIT_POLICY_DECISION(g_object_ref(decision))};
    held->limit = g_timeout_add(kRenewalHoldLimitMs, on_renewal_hold_limit, held);
    webkit_web_view_call_async_javascript_function(view, kRenewalEndedScript, -1, nullptr, nullptr, nullptr, nullptr,
                                                   on_renewal_ended, held);
  }
  static gboolean on_renewal_hold_limit(gpointer data) {
    auto* held = static_cast<HeldNavigation*>(data);
    held->limit = 0;
    release_navigation(held);
    return G_SOURCE_REMOVE;
  }
  static void on_renewal_ended(GObject* source, GAsyncResult* result, gpointer data) {
    auto* held = static_cast<HeldNavigation*>(data);
    GError* error = nullptr;
    if (JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error)) {
      g_object_unref(value);
    }
    if (error) g_error_free(error);  // no page to ask (one still loading): nothing to wait for
    if (held->limit != 0) {
      g_source_remove(held->limit);
      held->limit = 0;
      --held->owners;
    }
    release_navigation(held);
  }

  // A link followed to one of the page's own files is a save it asks for; WebKit
  // may drop it when the next link follows at once (see RequestedSaves).
  void note_requested_save(WebKitWebView* view, WebKitNavigationPolicyDecision* decision) {
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(decision);
    if (!action || webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_LINK_CLICKED) return;
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    Window* window = window_of_view(view);
    constexpr std::string_view kBlob = "blob:";
    if (!uri || !window || !std::string_view(uri).starts_with(kBlob)) return;
    const std::string origin = origin_of(std::string(without_fragment(uri).substr(kBlob.size())));
    if (origin.empty() || origin != origin_of(window->committed_uri)) return;
    window->requested_saves.requested(uri);
    watch_requested_saves();
  }

  void report_lost_saves(const std::vector<std::string>& lost) {
    for (const auto& source : lost) report_failed_save(source, save_failed_message(""));
    watch_requested_saves();
  }

  // Saves asked for that have not started once the page has been quiet a while
  // never will (see RequestedSaves): each ends in its outcome, the user told once.
  void watch_requested_saves() {
    if (settle_timer_ != 0) return;
    std::optional<RequestedSaves::Clock::time_point> due;
    for (auto& window : windows_) {
      if (auto next = window->requested_saves.settle_due(); next && (!due || *next < *due)) due = next;
    }
    if (!due) return;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - RequestedSaves::Clock::now()).count();
    settle_timer_ = g_timeout_add(guint(std::max<long long>(wait, 0) + 1), on_settle_requested_saves, this);
  }

  static gboolean on_settle_requested_saves(gpointer data) {
    auto* self = static_cast<GtkWebkitApplication*>(data);
    self->settle_timer_ = 0;
    const auto now = RequestedSaves::Clock::now();
    for (auto& window : self->windows_) {
      auto settled = window->requested_saves.settle(now);
      if (settled.lost.empty()) continue;
      bool tell = self->save_failures_.tell_since(settled.since, now);
      for (const auto& source : settled.lost) {
        self->report_save(source, save_failed_message(""), tell);
        tell = false;
      }
    }
    self->watch_requested_saves();
    return G_SOURCE_REMOVE;
  }

  // A new window the page asks for: WebKit shows none here. The one kind the
  // program serves is a document the page fetched and opens (its own object
  // URL, the file's name after "#"): saved in the downloads folder, then given
  // to the system's viewer when it is a PDF or an image.
  static GtkWidget* on_create(WebKitWebView* view, WebKitNavigationAction* action, gpointer data) {
    auto* self = static_cast<GtkWebkitApplication*>(data);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    Window* window = self->window_of_view(view);
    if (uri && window) self->open_document(*window, uri);
    return nullptr;
  }

  void open_document(Window& window, std::string_view uri) {
    constexpr std::string_view kBlob = "blob:";
    if (!uri.starts_with(kBlob)) return;
    std::string_view inner = uri.substr(kBlob.size());
    const auto hash = inner.find('#');
    const std::string_view fragment = hash == std::string_view::npos ? std::string_view{} : inner.substr(hash + 1);
    const std::string address(inner.substr(0, hash));
    // Only an object URL of the page now shown, which is one of this program's own.
    const std::string origin = origin_of(address);
    if (origin.empty() || origin != origin_of(window.committed_uri) ||
        top_level_navigation(window.committed_uri, navigation_origins()) != TopLevelNavigation::stay) {
      return;
    }
    const std::string source = "blob:" + address;
    const auto limit = window.open_limit.ask(DocumentOpenLimit::Clock::now());
    if (!limit.allowed) {
      report_save(source, too_many_documents_message(), limit.tell_user);
      return;
    }
    WebKitDownload* download = webkit_web_view_download_uri(window.view, source.c_str());
    Save& save = track_save(download);
    save.name = opened_document_name(fragment).value_or("document");
    save.open_after = true;
    save.holds_reference = true;  // the reference download_uri gave, dropped when it ends
  }

  // --- saves ---------------------------------------------------------------
  // Every file WebKit saves for the window (a document the page opens, a link's
  // download) is written in a private folder of the program's first, then moved
  // into the downloads folder under its cleaned name, next to what is there.

  struct Save {
    GtkWebkitApplication* app = nullptr;
    std::string source;              // the address it is saved from, by which the page knows it
    std::string name;                // cleaned; as it is saved, before any " (2)"
    bool open_after = false;         // a document for the system's viewer
    bool holds_reference = false;
    std::filesystem::path staging;   // this save's own folder, while it runs
    std::string failure;             // what the user is told, once it failed
    bool failed = false;
  };
  static constexpr const char* kSaveKey = "lom-save";

  Save& track_save(WebKitDownload* download) {
    if (auto* known = static_cast<Save*>(g_object_get_data(G_OBJECT(download), kSaveKey))) return *known;
    auto* save = new Save{};
    save->app = this;
    WebKitURIRequest* request = webkit_download_get_request(download);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    save->source = without_fragment(uri ? uri : "");
    g_object_set_data_full(G_OBJECT(download), kSaveKey, save, [](gpointer data) { delete static_cast<Save*>(data); });
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_save_destination), save);
    g_signal_connect(download, "received-data", G_CALLBACK(on_save_received), save);
    g_signal_connect(download, "failed", G_CALLBACK(on_save_failed), save);
    g_signal_connect(download, "finished", G_CALLBACK(on_save_finished), save);
    return *save;
  }

  static void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
    auto* self = static_cast<GtkWebkitApplication*>(data);
    Save& save = self->track_save(download);
    if (Window* window = self->window_of_view(webkit_download_get_web_view(download))) {
      self->report_lost_saves(window->requested_saves.started(save.source));
    }
  }

  // The folder WebKit writes into: only this user may enter it. What an earlier
  // run left there (it ended mid-save) goes the first time, once it is a day
  // old: another copy of the program may be saving there now.
  std::optional<std::filesystem::path> staging_folder() {
    const auto folder = std::filesystem::path(g_get_user_cache_dir()) / context_.config.identifier / "saving";
    make_private_folder(folder.string());
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 077) != 0) {
      return std::nullopt;
    }
    if (!staging_cleared_) {
      staging_cleared_ = true;
      std::error_code error;
      const auto stale = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
      for (auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.last_write_time(error) < stale && !error) std::filesystem::remove_all(entry, error);
      }
    }
    return folder;
  }

  static void fail_save(WebKitDownload* download, Save& save, std::string message) {
    if (save.failure.empty()) save.failure = std::move(message);
    webkit_download_cancel(download);
  }

  static gboolean on_save_destination(WebKitDownload* download, gchar* suggested, gpointer data) {
    auto& save = *static_cast<Save*>(data);
    if (save.name.empty()) save.name = clean_file_name(suggested ? suggested : "").value_or("document");
    if (save.open_after) {
      WebKitURIResponse* response = webkit_download_get_response(download);
      if (response && webkit_uri_response_get_content_length(response) > kMaxOpenedDocumentBytes) {
        fail_save(download, save, document_too_large_message(save.name));
        return TRUE;
      }
    }
    auto folder = save.app->staging_folder();
    std::string pattern = folder ? (*folder / "XXXXXX").string() : std::string();
    if (!folder || !::mkdtemp(pattern.data())) {
      fail_save(download, save, save_failed_message(save.name));
      return TRUE;
    }
    save.staging = pattern;
    char* uri = g_filename_to_uri((save.staging / "file").c_str(), nullptr, nullptr);
    webkit_download_set_allow_overwrite(download, FALSE);
    if (uri) webkit_download_set_destination(download, uri);
    else fail_save(download, save, save_failed_message(save.name));
    g_free(uri);
    return TRUE;
  }

  static void on_save_received(WebKitDownload* download, guint64, gpointer data) {
    auto& save = *static_cast<Save*>(data);
    if (save.open_after && save.failure.empty() &&
        webkit_download_get_received_data_length(download) > kMaxOpenedDocumentBytes) {
      fail_save(download, save, document_too_large_message(save.name));
    }
  }

  static void on_save_failed(WebKitDownload*, GError* error, gpointer data) {
    auto& save = *static_cast<Save*>(data);
    save.failed = true;
    if (save.failure.empty()) {
      std::fprintf(stderr, "lom: saving %s failed: %s\n", save.name.c_str(), error ? error->message : "");
      save.failure = save_failed_message(save.name);
    }
  }

  static void on_save_finished(WebKitDownload* download, gpointer data) {
    auto& save = *static_cast<Save*>(data);
    GtkWebkitApplication* self = save.app;
    g_signal_handlers_disconnect_by_data(download, data);
    std::optional<std::filesystem::path> saved;
    if (!save.failed && !save.staging.empty()) {
      const auto folder = downloads_folder(platform_base_directories());
      std::error_code error;
      std::filesystem::create_directories(folder, error);
      auto placed = place_saved_file(save.staging / "file", folder, save.name);
      if (placed) saved = *placed;
      else {
        std::fprintf(stderr, "lom: saving %s in %s failed: %s\n", save.name.c_str(), folder.c_str(), placed.error().c_str());
        save.failure = save_failed_message(save.name);
      }
    }
    if (!save.staging.empty()) {
      std::error_code error;
      std::filesystem::remove_all(save.staging, error);
    }
    if (save.failure.empty()) self->report_save(save.source, "", false);
    else self->report_failed_save(save.source, save.failure);
    if (saved && save.open_after && viewer_may_open(saved->filename().string())) {
      char* uri = g_filename_to_uri(saved->c_str(), nullptr, nullptr);
      if (uri) open_with_system_handler(uri);
      g_free(uri);
    }
    // Last: the save's state goes with the download's last reference.
    if (save.holds_reference) g_object_unref(download);
  }

  // Every save ends in its outcome, for the page that waits for it; a failure is
  // told to the user too (see kSaveFailedEvent), before the outcome, so that the
  // page knows whether the save was one it waits for.
  void report_save(const std::string& source, const std::string& failure, bool tell_user) {
    if (!failure.empty()) {
      std::fprintf(stderr, "lom: %s\n", failure.c_str());
      const auto now = std::chrono::steady_clock::now();
      for (auto& window : windows_) {
        auto& lately = window->failed_lately;
        while (!lately.empty() && now - lately.front().second >= kRetellFailureWithin) lately.pop_front();
        lately.emplace_back(source, now);
      }
      // Told to the page now shown, or to the next one when it was replaced meanwhile.
      if (tell_user) {
        const nlohmann::json notice{{"message", failure}, {"source", source}};
        for (auto& window : windows_) window->failure_told.emplace(notice, std::chrono::steady_clock::now());
        events_->emit_or_keep(kSaveFailedEvent, notice);
      }
    }
    nlohmann::json outcome{{"source", source}, {"saved", failure.empty()}};
    if (!failure.empty()) outcome["message"] = failure;
    events_->emit(kSaveOutcomeEvent, outcome);
  }
  // A save that failed: told once for a burst of them.
  void report_failed_save(const std::string& source, const std::string& failure) {
    report_save(source, failure, save_failures_.tell(FailureNotice::Clock::now()));
  }

  // A main-frame load that WebKit cannot show at all (mail, phone, another
  // scheme) fails before any response: mail and phone go to the system's
  // handler, and no error page replaces the window's page for any of them.
  static gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* failing_uri, GError*, gpointer data) {
    const std::string uri = failing_uri ? failing_uri : "";
    auto* self = static_cast<GtkWebkitApplication*>(data);
    if (top_level_navigation(uri, self->navigation_origins()) == TopLevelNavigation::stay) return FALSE;
    if (auto parsed = parse_url(uri); parsed && (parsed->scheme == "mailto" || parsed->scheme == "tel")) {
      self->show_in_window(uri);
    }
    return TRUE;
  }

  static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto* self = static_cast<GtkWebkitApplication*>(data);
    if (event != WEBKIT_LOAD_COMMITTED) return;
    if (Window* window = self->window_of_view(view)) {
      const char* uri = webkit_web_view_get_uri(view);
      window->committed_uri = uri ? uri : "";
      ++window->page_load;
      self->events_->forget_listeners();
      // The page that asked is gone: the user hears of its saves that never
      // started on the next page, once for all of them, each by its address
      // (which the page that asked for it names).
      const auto not_started = window->requested_saves.forget();
      for (const auto& source : not_started) std::fprintf(stderr, "lom: %s was not saved\n", source.c_str());
      auto told = std::exchange(window->failure_told, std::nullopt);
      const auto now = std::chrono::steady_clock::now();
      // With those that failed just before it went, told to it or not: it may
      // never have shown them, and a burst's were told once, uncounted.
      std::vector<std::string> lost;
      for (auto& [source, at] : window->failed_lately) {
        if (now - at < kRetellFailureWithin) lost.push_back(std::move(source));
      }
      window->failed_lately.clear();
      lost.insert(lost.end(), not_started.begin(), not_started.end());
      if (not_started.empty() && lost.size() < 2) lost.clear();  // one failure: told again as it was
      if (!lost.empty()) {
        self->events_->emit_or_keep(kSaveFailedEvent,
                                    {{"message", save_failed_message("")}, {"source", lost.front()}, {"lost", lost}});
      } else if (told && now - told->second < kRetellFailureWithin) {
        // Told to the page just before it went: it may never have shown it.
        self->events_->emit_or_keep(kSaveFailedEvent, told->first);
      }
    }
  }

  // A change of address inside the same document (history.pushState, a
  // fragment) keeps the origin; anything else waits for the commit.
  static void on_uri_changed(WebKitWebView* view, GParamSpec*, gpointer data) {
    auto* self = static_cast<GtkWebkitApplication*>(data);
    Window* window = self->window_of_view(view);
    const char* uri = webkit_web_view_get_uri(view);
    if (!window || !uri) return;
    if (!window->committed_uri.empty() && origin_of(uri) == origin_of(window->committed_uri) &&
        !origin_of(uri).empty()) {
      window->committed_uri = uri;
    }
  }

  static gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<GtkWebkitApplication*>(data)->events_->emit(kFocusChangedEvent, true);
    return FALSE;
  }
  static gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<GtkWebkitApplication*>(data)->events_->emit(kFocusChangedEvent, false);
    return FALSE;
  }

  // --- closing ---------------------------------------------------------------
  // The close button asks the page first (its "beforeunload"), so that a change
  // not yet saved is not lost without a question; a page with nothing to keep
  // closes at once. The program's own ends (exit, restart) do not ask.

  static gboolean on_delete_event(GtkWidget* widget, GdkEvent*, gpointer data) {
    auto* self = static_cast<GtkWebkitApplication*>(data);
    Window* window = self->window_of_widget(widget);
    if (!window || !window->view) return FALSE;
    switch (window->close.requested()) {
      case CloseStep::ask_page:
        ask_page_to_close(*window, self);
        return TRUE;
      case CloseStep::show_question:
        if (window->question) gtk_window_present(GTK_WINDOW(window->question));
        return TRUE;
      case CloseStep::close_now:
        return FALSE;
    }
    return FALSE;
  }

  // WebKit's own way (webkit_web_view_try_close) closes a page that has not
  // answered within 50 ms, whatever it would have said: a page busy for a moment
  // lost its change without a question. The page is asked by a script instead,
  // which waits for it however long it is busy. A page a WebDriver session
  // controls keeps the engine's way, whose question the session answers.
  static constexpr const char* kKeepsAChangeScript = R"((() => {
  let event;
  try {
    event = document.createEvent("BeforeUnloadEvent");
    event.initEvent("beforeunload", false, true);
  } catch {
    event = new Event("beforeunload", { cancelable: true });
  }
  window.dispatchEvent(event);
  return event.defaultPrevented || (typeof event.returnValue === "string" && event.returnValue !== "");
})())";

  static void ask_page_to_close(Window& window, GtkWebkitApplication* self) {
    if (webkit_web_view_is_controlled_by_automation(window.view)) {
      webkit_web_view_try_close(window.view);
      return;
    }
    webkit_web_view_evaluate_javascript(window.view, kKeepsAChangeScript, -1, nullptr, nullptr, nullptr,
                                        on_close_answer, self);
  }

  static void on_close_answer(GObject* source, GAsyncResult* result, gpointer data) {
    auto* self = static_cast<GtkWebkitApplication*>(data);
    auto* view = WEBKIT_WEB_VIEW(source);
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(view, result, &error);
    Window* window = self->window_of_view(view);  // gone when the window closed meanwhile
    if (!value) {
      // The page could not run the question (it was being replaced): the engine asks it.
      if (window && window->close.closing() && !window->question) webkit_web_view_try_close(view);
      if (error) g_error_free(error);
      return;
    }
    const bool keeps = jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
    g_object_unref(value);
    if (!window) return;
    switch (window->close.page_answered(keeps)) {
      case PageAnswerStep::show_question:
        self->show_leave_question(*window, nullptr);
        break;
      case PageAnswerStep::close:
        if (window->window) gtk_widget_destroy(window->window);
        break;
      case PageAnswerStep::none:
        break;
    }
  }

  // The page agreed to close. Only on the user's request: a script's own
  // window.close() does not end the program.
  static void on_view_close(WebKitWebView* view, gpointer data) {
    auto* self = static_cast<GtkWebkitApplication*>(data);
    Window* window = self->window_of_view(view);
    if (window && window->close.closing() && window->window) gtk_widget_destroy(window->window);
  }

  // The page asks before it is left: the question is the program's own, in its
  // words, not the engine's. It waits for the answer without blocking the window.
  static gboolean on_script_dialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer data) {
    auto* self = static_cast<GtkWebkitApplication*>(data);
    Window* window = self->window_of_view(view);
    // A page a WebDriver session controls gets the engine's own handling, which the session answers.
    if (!window || webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM ||
        webkit_web_view_is_controlled_by_automation(view)) {
      return FALSE;
    }
    self->show_leave_question(*window, dialog);
    return TRUE;
  }
  static constexpr const char* kPageDialogKey = "lom-page-dialog";

  // The question, for the page's own dialog (a reload, a close the engine asked)
  // or, without one, for a close request the page said it keeps a change at.
  void show_leave_question(Window& shown_over, WebKitScriptDialog* dialog) {
    Window* window = &shown_over;
    if (window->question) gtk_widget_destroy(window->question);  // an earlier one, never answered
    const auto& words = kLeaveQuestion;
    GtkWidget* question = gtk_message_dialog_new(GTK_WINDOW(window->window),
                                                 GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                                 GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE, "%s", words.title.data());
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(question), "%s", words.body.data());
    gtk_window_set_title(GTK_WINDOW(question), words.title.data());
    gtk_dialog_add_button(GTK_DIALOG(question), words.stay.data(), GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(question), words.leave.data(), GTK_RESPONSE_ACCEPT);
    // Enter, Escape and closing the question all keep the page.
    gtk_dialog_set_default_response(GTK_DIALOG(question), GTK_RESPONSE_CANCEL);
    // The page waits for its answer until the question goes, however it goes.
    if (dialog) {
      webkit_script_dialog_ref(dialog);
      g_object_set_data_full(G_OBJECT(question), kPageDialogKey, dialog, [](gpointer held) {
        auto* page_dialog = static_cast<WebKitScriptDialog*>(held);
        webkit_script_dialog_close(page_dialog);
        webkit_script_dialog_unref(page_dialog);
      });
    }
    g_signal_connect(question, "response", G_CALLBACK(on_question_answered), this);
    g_signal_connect(question, "destroy", G_CALLBACK(on_question_gone), this);
    window->question = question;
    window->close.question_shown();
    gtk_window_present(GTK_WINDOW(question));
  }

  static void on_question_answered(GtkDialog* question, gint response, gpointer data) {
    auto* self = static_cast<GtkWebkitApplication*>(data);
    const bool leave = response == GTK_RESPONSE_ACCEPT;
    auto* dialog = static_cast<WebKitScriptDialog*>(g_object_get_data(G_OBJECT(question), kPageDialogKey));
    if (dialog) webkit_script_dialog_confirm_set_confirmed(dialog, leave);
    GtkWidget* closes = nullptr;  // asked by no page dialog: leaving closes the window here
    for (auto& window : self->windows_) {
      if (window->question != GTK_WIDGET(question)) continue;
      window->close.answered(leave);
      if (leave && !dialog) closes = window->window;
    }
    gtk_widget_destroy(GTK_WIDGET(question));  // answers the page
    if (closes) gtk_widget_destroy(closes);
  }

  static void on_question_gone(GtkWidget* question, gpointer data) {
    for (auto& window : static_cast<GtkWebkitApplication*>(data)->windows_) {
      if (window->question == question) window->question = nullptr;
    }
  }

  static void on_destroy(GtkWidget* widget, gpointer data) {
    auto* self = static_cast<GtkWebkitApplication*>(data);
    if (Window* window = self->window_of_widget(widget)) {
      // The page's answer goes while its view is still there.
      if (window->question) gtk_widget_destroy(window->question);
      window->window = nullptr;
      window->view = nullptr;
    }
    std::erase_if(self->windows_, [](const std::unique_ptr<Window>& w) { return w->window == nullptr; });
    // The program ends when its last window closes.
    if (self->windows_.empty()) self->quit();
  }

  AppContext context_;
  Builder::Parts parts_;
  std::vector<std::unique_ptr<Service>> services_;
  EventService* events_ = nullptr;
  LocalOriginGuard guard_;
  std::optional<std::uint16_t> local_port_;
  std::vector<std::string> start_origins_;  // of the windows' start pages
  std::unique_ptr<BridgeRouter> router_;
  std::unique_ptr<WebDriverAutomation> automation_;  // null unless the driver started this process
  std::vector<std::unique_ptr<Window>> windows_;
  std::string key_;
  std::string program_path_;  // as the process started
  WebPainting painting_ = WebPainting::webkit_default;
  bool staging_cleared_ = false;
  FailureNotice save_failures_{kSaveFailuresQuiet};
  guint settle_timer_ = 0;  // the next look at the saves asked for and not started
  int exit_code_ = 0;
  bool restart_ = false;
  bool quitting_ = false;
};

}  // namespace

std::expected<std::unique_ptr<Application>, std::string> make_platform_application(AppContext context,
                                                                                   Builder::Parts parts) {
  auto app = std::make_unique<GtkWebkitApplication>(std::move(context), std::move(parts));
  if (auto failed = app->init()) return std::unexpected(*failed);
  return app;
}

}  // namespace lom::shell
