#pragma once
// The window shell: one interface for "window + web view + bridge". The rest of
// the program talks to this header only; each platform backend lives in a file
// of its own (GTK/WebKitGTK here, WebView2 on Windows).
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "command_result.hpp"

namespace lom {
struct AppContext;
struct LocalServerBinding;
}

namespace lom::shell {

// Answers a bridge call exactly once. May be called from any thread: the shell
// hands the answer to the page on the main thread.
using Reply = std::function<void(CommandResult)>;

// Sends one message to a channel object that the page passed as an argument
// (progress of long calls). May be called from any thread.
using ChannelSend = std::function<void(const nlohmann::json& channel, const nlohmann::json& message)>;

// Managed state values registered on the builder, one per type.
class ManagedStates {
 public:
  template <class T>
  void put(std::shared_ptr<T> value) {
    values_[std::type_index(typeid(T))] = std::move(value);
  }
  template <class T>
  std::shared_ptr<T> get() const {
    auto it = values_.find(std::type_index(typeid(T)));
    if (it == values_.end()) return nullptr;
    return std::static_pointer_cast<T>(it->second);
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> values_;
};

// One call of a native command of the program (not of a service).
struct NativeCall {
  std::string command;
  // The arguments as the page sent them: a JSON value, or a raw byte payload.
  std::variant<nlohmann::json, std::vector<std::uint8_t>> payload;
  const ManagedStates* managed = nullptr;
  Reply reply;
};

// The native command handler: answers true when it knew the command (and has
// then already replied), false otherwise (the shell then answers "Command {} not found").
using CommandHandler = std::function<bool(NativeCall&)>;

class App;

// One call of a service command, "plugin:{service}|{command}".
struct ServiceCall {
  std::string command;  // the command name within the service, e.g. "check"
  nlohmann::json args;
  Reply reply;
  ChannelSend send;
  App* app = nullptr;  // the running application (exit, restart, events)
};

// A service (plugin) of the shell: app, event, path, opener, notification, process, updater.
class Service {
 public:
  virtual ~Service() = default;
  virtual std::string name() const = 0;
  // Answers true when the service knows the command (and will reply), false otherwise.
  virtual bool handle(ServiceCall& call) = 0;
  // A script the shell injects into every page of the main window, after the
  // bridge scripts (the URL opener's link interception); empty for none.
  virtual std::string_view init_script() const { return {}; }
};

// A service that can only be made once the context exists (the updater).
using ServiceFactory = std::function<std::unique_ptr<Service>(const AppContext&)>;

using SetupStep = std::function<void(App&)>;

// The running application: what the setup step and the services may reach.
class App {
 public:
  virtual ~App() = default;
  virtual const AppContext& context() const = 0;
  // A message the window shows in place of any page.
  struct WindowNotice {
    std::string heading;
    std::string text;
  };
  struct WindowOptions {
    std::string label;
    std::string url;
    std::string title;
    int width = 800, height = 600;
    int min_width = 0, min_height = 0;
    // When set, the window shows it and loads nothing at all: not `url`, nor any page after it.
    std::optional<WindowNotice> notice;
  };
  // Builds and shows a web-view window; answers an error text on failure.
  virtual std::optional<std::string> open_window(const WindowOptions& options) = 0;
  // Ends the event loop and the process with this code.
  virtual void exit(int code) = 0;
  // Ends the event loop and starts the program again in place of this process.
  virtual void restart() = 0;
  // Sends an event to the listeners of the window's pages ("plugin:event|listen").
  virtual void emit(const std::string& event, const nlohmann::json& payload) = 0;
  // The local server of this process: pages at its origin (and at the granted
  // loopback origins) get their grants only while `binding->bound` holds.
  virtual void serve_local_origin(std::uint16_t port, std::shared_ptr<const LocalServerBinding> binding) = 0;
  // Every window shows the notice in place of its page from now on and loads
  // nothing more; may be called from any thread.
  virtual void show_notice(const WindowNotice& notice) = 0;
};

class Application;

// The application builder: the program registers its services, one managed
// state per type, the native command handler and the setup step, then builds
// the application from the context and runs its event loop.
class Builder {
 public:
  // A builder with the shell's defaults (the core services: app, event, path).
  static Builder with_defaults();

  Builder(Builder&&) noexcept;
  Builder& operator=(Builder&&) noexcept;
  ~Builder();

  Builder& service(std::unique_ptr<Service> service);
  Builder& service(ServiceFactory factory);
  template <class T>
  Builder& manage(std::shared_ptr<T> value) {
    managed().put(std::move(value));
    return *this;
  }
  Builder& command_handler(CommandHandler handler);
  // Runs once on the main thread when the event loop has started, before any window.
  Builder& setup(SetupStep step);

  // Builds the application, taking the context; answers the error text on failure.
  std::expected<std::unique_ptr<Application>, std::string> build(AppContext context) &&;

  struct Parts;

 private:
  Builder();
  ManagedStates& managed();
  std::unique_ptr<Parts> parts_;
};

// A built application: owns the context; `run` keeps the calling (main) thread
// until the last window closes or the program exits.
class Application {
 public:
  virtual ~Application() = default;
  // Runs the event loop; answers the exit code, or the error text when it cannot run.
  virtual std::expected<int, std::string> run() = 0;
};

}  // namespace lom::shell
