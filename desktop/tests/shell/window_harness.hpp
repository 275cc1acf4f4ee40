#pragma once
// Real-window test equipment: a private X server, the program under test as a
// child process, and a recorder on 127.0.0.1 that the test pages report to.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace lom::test {

using namespace std::chrono_literals;

// A port P of 127.0.0.1 such that P and P + 1 are both free.
std::uint16_t free_port_pair();

// Xvfb on a free display number, for the life of the object.
class XServer {
 public:
  XServer();
  ~XServer();
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// A folder of its own for one program run: home, XDG folders, the fake browser.
class RunFolder {
 public:
  RunFolder();
  ~RunFolder();
  const std::filesystem::path& path() const { return path_; }
  // URLs the system handler was given, one a line.
  std::vector<std::string> opened_urls() const;
  std::map<std::string, std::string> environment(const std::string& display, std::uint16_t port) const;

 private:
  std::filesystem::path path_;
};

// A private D-Bus session bus (no service activation) with a recording
// notification daemon on it, for the life of the object.
class NotificationBus {
 public:
  explicit NotificationBus(const std::filesystem::path& folder);
  ~NotificationBus();
  const std::string& address() const { return address_; }
  // What the daemon was asked, as its log has it.
  std::string log() const;

 private:
  std::filesystem::path folder_;
  pid_t bus_pid_ = -1, daemon_pid_ = -1;
  std::string address_;
};

// The program under test, its standard error kept in a file.
class Program {
 public:
  Program(const std::filesystem::path& exe, const std::map<std::string, std::string>& env,
          const std::filesystem::path& stderr_file, bool keep_display = true);
  ~Program();
  // The exit code, or nullopt when it still runs after `timeout`.
  std::optional<int> wait(std::chrono::milliseconds timeout);
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::optional<int> code_;
};

// HTTP/1.1 on 127.0.0.1:port: GET /plan answers the mode, POST /report keeps
// {name, value}, other paths answer the pages registered for them.
class Recorder {
 public:
  // `ipv6_loopback`: listen on [::1] instead of 127.0.0.1.
  Recorder(std::uint16_t port, std::string mode, bool ipv6_loopback = false);
  ~Recorder();
  void page(const std::string& path, std::string html);
  // Answers `path` with a redirect (302) to `location`.
  void redirect(const std::string& path, std::string location);
  // Whether a report of this name came at all, without waiting.
  bool has_report(const std::string& name) const;
  std::optional<nlohmann::json> wait_for(const std::string& name, std::chrono::milliseconds timeout);
  // The latest report under `name` once it satisfies `accept`.
  std::optional<nlohmann::json> wait_until(const std::string& name,
                                           const std::function<bool(const nlohmann::json&)>& accept,
                                           std::chrono::milliseconds timeout);
  std::vector<std::string> visited() const;

 private:
  void serve();
  void answer(int connection);
  int listener_ = -1;
  std::string mode_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, nlohmann::json> reports_;
  std::map<std::string, std::string> pages_;
  std::map<std::string, std::string> redirects_;
  std::vector<std::string> visited_;
  std::thread thread_;
};

// A window manager (openbox) on the display, for the life of the object.
class WindowManager {
 public:
  explicit WindowManager(const std::string& display, const std::filesystem::path& home);
  ~WindowManager();

 private:
  pid_t pid_ = -1;
};

// Asks for a new size of the window as another client would (a user's drag
// goes through the window manager the same way).
void request_size(const std::string& display, unsigned long window, int width, int height);

// The program's X window titled `title` (top level, or inside a window
// manager's frame), once it is mapped.
struct WindowGeometry {
  unsigned long id = 0;
  int width = 0, height = 0;
  int min_width = 0, min_height = 0;
};
std::optional<WindowGeometry> find_window(const std::string& display, const std::string& title,
                                          std::chrono::milliseconds timeout);

// Whether no mapped window titled `title` is left within `timeout`.
bool window_goes(const std::string& display, const std::string& title, std::chrono::milliseconds timeout);

// Asks the window to close, as its close button does through a window manager.
void request_close(const std::string& display, unsigned long window);

// Gives the window the keyboard and presses the keys (X key names) there, as a
// user's hands would (xdotool).
void press_keys(const std::string& display, unsigned long window, const std::vector<std::string>& keys);

// Clicks the window at (x, y) of its own, with the pointer moved there (xdotool).
void click_in(const std::string& display, unsigned long window, int x, int y);

// Gives the keyboard focus to the window, or takes it away to the root window.
void set_focus(const std::string& display, unsigned long window, bool focused);

// Writes the window's picture as a PNG.
bool save_window_png(const std::string& display, unsigned long window, const std::filesystem::path& file);

}  // namespace lom::test
