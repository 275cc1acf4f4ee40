/*
 * Runs a program in a closed-off desktop and lets a test watch and steer it. An Xvfb server
 * supplies the display name, a temporary folder supplies the home and the environment built around
 * that display and a port, and the program is started with that environment. Pages it loads come
 * from a small HTTP server on its own thread, which keeps posted reports under a mutex and wakes
 * the test waiting for them. The window functions each open their own X connection, find windows
 * by title and act on them by id. Display and port have to exist before the environment is built,
 * and the helper processes are stopped by their owners' destructors.
 */
#include "window_harness.hpp"
#include "x_close_request.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

// The environment of the test process itself, which RunFolder::environment takes as its starting
// point.
extern char** environ;

namespace lom::test {
namespace {

namespace fs = std::filesystem;

int listen_on(std::uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int listen_on_ipv6_loopback(std::uint16_t port) {
  int fd = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  // Keeps the socket to IPv6, so an IPv4 listener can use the same port number beside it.
  setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &yes, sizeof yes);
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_port = htons(port);
  address.sin6_addr = in6addr_loopback;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

std::uint16_t bound_port(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

void write_file(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

}  // namespace

// Finds a port p for which p + 1 is free too: if the kernel offers 40000, 40001 is tried, and if
// that is taken the next attempt starts from a new offer. Both sockets are closed again before
// returning, so the pair is found but not reserved.
std::uint16_t free_port_pair() {
  for (int attempt = 0; attempt < 50; ++attempt) {
    int first = listen_on(0);
    std::uint16_t port = bound_port(first);
    // 65535 has no successor: adding one would wrap to 0 in 16 bits, and listening on port 0 would
    // succeed on an unrelated port.
    int second = port < 65535 ? listen_on(port + 1) : -1;
    close(first);
    if (second >= 0) {
      close(second);
      return port;
    }
  }
  throw std::runtime_error("no free pair of ports");
}

XServer::XServer() {
  // Xvfb picks a free display number itself and writes it, with a newline, into this pipe once it
  // is ready. That avoids both a fixed number and a guess at the start-up time.
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe");
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
    close(pipe_fds[0]);
    std::string fd = std::to_string(pipe_fds[1]);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    // Without -noreset the server would reset itself whenever its last client disconnects, and the
    // window functions below connect and disconnect on each call.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    // Reached only if exec fails. _exit skips the exit handlers and stdio buffers that the child
    // copied from the test process; 127 is the shell's code for a command not found.
    _exit(127);
  }
  // The parent has to drop its copy of the write end. Otherwise a server that dies early would not
  // show as end of file, and the read below would sit out its ten seconds.
  close(pipe_fds[1]);
  std::string number;
  char c;
  pollfd waiting{pipe_fds[0], POLLIN, 0};
  while (poll(&waiting, 1, 10000) > 0 && read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipe_fds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  // What was read is the bare number, so "99" becomes ":99".
  display_ = ":" + number;
}

XServer::~XServer() {
  if (pid_ > 0) {
    // SIGTERM lets the server remove its lock file and socket; waiting for it afterwards leaves no
    // zombie.
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

RunFolder::RunFolder() {
  // A writable array and not a string constant, because mkdtemp replaces the X characters in
  // place.
  char pattern[] = "/tmp/lom-shell-test-XXXXXX";
  path_ = mkdtemp(pattern);
  for (const char* dir : {"home", "data", "config", "cache", "runtime"}) fs::create_directories(path_ / dir);
  // The XDG rules want the runtime directory open to its owner only.
  fs::permissions(path_ / "runtime", fs::perms::owner_all);
  // The system's default handler for links: a program that writes down what it gets.
  fs::path recorder = path_ / "record-url";
  // Appends its first argument as one line, so opened.txt lists the links in the order they were
  // opened and opened_urls can split it by line.
  write_file(recorder, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + (path_ / "opened.txt").string() + "'\n");
  fs::permissions(recorder, fs::perms::owner_all);
  write_file(path_ / "data/applications/lom-recording-browser.desktop",
             "[Desktop Entry]\nType=Application\nName=Recording browser\nExec=" + recorder.string() +
                 " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;"
                 "x-scheme-handler/tel;x-scheme-handler/ftp;inode/directory;\nNoDisplay=true\n");
  std::string defaults = "[Default Applications]\n";
  for (const char* scheme : {"http", "https", "mailto", "tel", "ftp"}) {
    defaults += std::string("x-scheme-handler/") + scheme + "=lom-recording-browser.desktop\n";
  }
  defaults += "inode/directory=lom-recording-browser.desktop\n";  // the file manager
  write_file(path_ / "config/mimeapps.list", defaults);
}

RunFolder::~RunFolder() {
  std::error_code error;
  // The form with an error code does not throw for a file that cannot be removed, which a
  // destructor must not do.
  fs::remove_all(path_, error);
}

std::vector<std::string> RunFolder::opened_urls() const {
  std::vector<std::string> lines;
  // Until a first link has been opened there is no file; reading then fails at once and the list
  // is empty.
  std::ifstream in(path_ / "opened.txt");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Starts from the test's own environment, so that PATH and the like survive, and then overwrites
// what would lead to the user's real session or files. The result is a copy that a test can still
// change before starting a program.
std::map<std::string, std::string> RunFolder::environment(const std::string& display, std::uint16_t port) const {
  std::map<std::string, std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    std::string text = *entry;
    auto equals = text.find('=');
    // Splits at the first equals sign only, so A=b=c becomes the name A with the value b=c.
    if (equals != std::string::npos) env[text.substr(0, equals)] = text.substr(equals + 1);
  }
  // Taken out so that values from the surrounding session do not reach the program.
  for (const char* dropped : {"WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "LOM_SHELL_TEST_FAIL_CONTEXT"}) {
    env.erase(dropped);
  }
  // No session bus: nothing may start one on the test's X server (D-Bus autolaunch).
  env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:";
  env["HOME"] = (path_ / "home").string();
  env["XDG_DATA_HOME"] = (path_ / "data").string();
  env["XDG_CONFIG_HOME"] = (path_ / "config").string();
  env["XDG_CACHE_HOME"] = (path_ / "cache").string();
  env["XDG_RUNTIME_DIR"] = (path_ / "runtime").string();
  env["DISPLAY"] = display;
  env["GDK_BACKEND"] = "x11";
  env["NO_AT_BRIDGE"] = "1";
  env["LOM_SHELL_TEST_PORT"] = std::to_string(port);
  return env;
}

// Starts a private message bus and then a mock notification service on it. The order matters: the
// service needs the address the bus prints, and the constructor returns only once the service has
// its name on the bus.
NotificationBus::NotificationBus(const fs::path& folder) : folder_(folder) {
  write_file(folder_ / "bus.conf", R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe");
  bus_pid_ = fork();
  if (bus_pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    close(pipe_fds[0]);
    std::string config = "--config-file=" + (folder_ / "bus.conf").string();
    // The bus writes its address to this descriptor, ending in a newline, which is read the same
    // way as the display number of the X server.
    std::string print = "--print-address=" + std::to_string(pipe_fds[1]);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execlp("dbus-daemon", "dbus-daemon", "--nofork", config.c_str(), print.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_fds[1]);
  char c;
  pollfd waiting{pipe_fds[0], POLLIN, 0};
  while (poll(&waiting, 1, 10000) > 0 && read(pipe_fds[0], &c, 1) == 1 && c != '\n') address_ += c;
  close(pipe_fds[0]);
  if (address_.empty()) throw std::runtime_error("dbus-daemon did not start");

  std::string log = (folder_ / "notifications.log").string();
  daemon_pid_ = fork();
  if (daemon_pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Set in the child only, so the test process keeps its own bus address.
    setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl("/usr/bin/python3", "python3", "-m", "dbusmock", "--session", "-t", "notification_daemon", "-l",
          log.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Ready once the daemon owns its name.
  std::string ask = "DBUS_SESSION_BUS_ADDRESS='" + address_ +
                    "' gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus "
                    "--method org.freedesktop.DBus.NameHasOwner org.freedesktop.Notifications 2>/dev/null";
  // The pauses alone allow ten seconds (200 times 50 ms). Each round asks the bus itself, and
  // gdbus prints "(true,)" once the name is owned.
  for (int attempt = 0; attempt < 200; ++attempt) {
    std::string answer;
    if (FILE* out = popen(ask.c_str(), "r")) {
      char line[128];
      while (fgets(line, sizeof line, out)) answer += line;
      pclose(out);
    }
    if (answer.find("true") != std::string::npos) return;
    std::this_thread::sleep_for(50ms);
  }
  throw std::runtime_error("the notification daemon did not start");
}

NotificationBus::~NotificationBus() {
  // The service goes first, while the bus it is connected to is still running.
  for (pid_t pid : {daemon_pid_, bus_pid_}) {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
}

std::string NotificationBus::log() const {
  std::ifstream in(folder_ / "notifications.log");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Program::Program(const fs::path& exe, const std::map<std::string, std::string>& env, const fs::path& stderr_file,
                 bool keep_display) {
  // Holds the strings that envp points into. The pointers are taken only after the last push_back,
  // since a growing vector moves its strings. All of it is done before the fork, so the child has
  // no memory to allocate.
  std::vector<std::string> entries;
  for (auto& [key, value] : env) {
    if (!keep_display && key == "DISPLAY") continue;
    entries.push_back(key + "=" + value);
  }
  std::vector<char*> envp;
  for (auto& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
    // The child leads a process group of its own, so a signal to -pid_ also reaches the helper
    // processes it starts and not the test.
    setpgid(0, 0);
    int err = open(stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    // Passes exactly the given environment, not the one inherited from the test.
    execle(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr), envp.data());
    _exit(127);
  }
}

Program::~Program() {
  // Once wait() has stored a code the process has been reaped and its id may belong to another, so
  // nothing is signalled here.
  if (pid_ > 0 && !code_) {
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

// Returns the exit code, or nothing if the program is still running at the deadline. It looks at
// least once, even with a timeout of zero, and later calls return the stored code because a
// process can be reaped only once.
std::optional<int> Program::wait(std::chrono::milliseconds timeout) {
  if (code_) return code_;
  auto deadline = std::chrono::steady_clock::now() + timeout;
  do {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // A death by signal is given as 128 plus its number, as shells do: SIGSEGV, 11, becomes 139.
      code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      kill(-pid_, SIGKILL);  // the web view's helper processes of this run
      return code_;
    }
    std::this_thread::sleep_for(20ms);
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

Recorder::Recorder(std::uint16_t port, std::string mode, bool ipv6_loopback) : mode_(std::move(mode)) {
  // The socket listens before the thread starts, so a connection made right after construction
  // waits in the queue and is not refused.
  listener_ = ipv6_loopback ? listen_on_ipv6_loopback(port) : listen_on(port);
  if (listener_ < 0) throw std::runtime_error("recorder cannot listen on " + std::to_string(port));
  thread_ = std::thread([this] { serve(); });
}

Recorder::~Recorder() {
  // The thread sees the flag after at most 50 ms when idle. The listener is closed only after the
  // join, since the thread polls it until then.
  stop_ = true;
  thread_.join();
  close(listener_);
}

void Recorder::page(const std::string& path, std::string html) {
  std::lock_guard lock(mutex_);
  pages_[path] = std::move(html);
}

void Recorder::redirect(const std::string& path, std::string location) {
  std::lock_guard lock(mutex_);
  redirects_[path] = std::move(location);
}

bool Recorder::has_report(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return reports_.contains(name);
}

// A report that has already arrived is returned at once. Reports are kept under their name, and a
// later one with the same name replaces the earlier.
std::optional<nlohmann::json> Recorder::wait_for(const std::string& name, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!changed_.wait_for(lock, timeout, [&] { return reports_.contains(name); })) return std::nullopt;
  return reports_[name];
}

std::optional<nlohmann::json> Recorder::wait_until(const std::string& name,
                                                   const std::function<bool(const nlohmann::json&)>& accept,
                                                   std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // accept runs with the mutex held, so it must not call the recorder's own methods, which lock it
  // as well.
  if (!changed_.wait_for(lock, timeout, [&] { return reports_.contains(name) && accept(reports_[name]); })) {
    return std::nullopt;
  }
  return reports_[name];
}

std::vector<std::string> Recorder::visited() const {
  std::lock_guard lock(mutex_);
  return visited_;
}

// Serves one connection at a time. The short poll instead of a blocking accept is what lets the
// loop notice stop_.
void Recorder::serve() {
  while (!stop_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (poll(&waiting, 1, 50) <= 0) continue;
    int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    answer(connection);
    close(connection);
  }
}

void Recorder::answer(int connection) {
  std::string request;
  char buffer[8192];
  std::size_t header_end = std::string::npos;
  // False means nothing more will come: two seconds of silence, an error or a closed connection.
  auto read_more = [&] {
    pollfd waiting{connection, POLLIN, 0};
    if (poll(&waiting, 1, 2000) <= 0) return false;
    ssize_t got = read(connection, buffer, sizeof buffer);
    if (got <= 0) return false;
    request.append(buffer, static_cast<std::size_t>(got));
    return true;
  };
  while ((header_end = request.find("\r\n\r\n")) == std::string::npos) {
    if (!read_more()) return;
  }
  std::size_t length = 0;
  // Header names may come in either case, so the search is done in a lower-case copy while the
  // request itself stays as sent.
  std::string lower = request.substr(0, header_end);
  for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // 15 is the length of "content-length:"; stoul skips the space after it. Without the header the
  // length stays 0 and no body is awaited.
  if (auto at = lower.find("content-length:"); at != std::string::npos) length = std::stoul(lower.substr(at + 15));
  // The 4 is the blank line that ends the headers: with header_end at 100 and a length of 20,
  // reading goes on until 124 bytes are there.
  while (request.size() < header_end + 4 + length) {
    if (!read_more()) break;
  }
  std::istringstream first_line(request.substr(0, request.find("\r\n")));
  std::string method, target;
  first_line >> method >> target;
  // The query is cut off, so /plan?x=1 is looked up and recorded as /plan.
  std::string path = target.substr(0, target.find('?'));

  std::string status = "200 OK", type = "text/html; charset=utf-8", body;
  {
    // Held while the answer is chosen but not while it is sent, so a slow client does not block
    // the test's calls.
    std::lock_guard lock(mutex_);
    visited_.push_back(path);
    // A browser's preflight request before a cross-origin post gets an empty success, whatever the
    // path.
    if (method == "OPTIONS") {
      status = "204 No Content";
    } else if (path == "/report" && method == "POST") {
      // With exceptions turned off, malformed JSON gives a value that is no object. It is then
      // ignored, and the sender still gets 204.
      auto report = nlohmann::json::parse(request.substr(header_end + 4, length), nullptr, false);
      if (report.is_object() && report.contains("name")) {
        reports_[report["name"].get<std::string>()] = report.value("value", nlohmann::json());
      }
      status = "204 No Content";
    } else if (path == "/plan") {
      type = "application/json";
      body = nlohmann::json{{"mode", mode_}}.dump();
    } else if (auto page = pages_.find(path); page != pages_.end()) {
      body = page->second;
    } else if (auto moved = redirects_.find(path); moved != redirects_.end()) {
      // The Location header travels inside the status text, because the response puts the next
      // header straight after it.
      status = "302 Found\r\nLocation: " + moved->second;
    } else {
      status = "404 Not Found";
      body = "Not found";
    }
  }
  changed_.notify_all();
  std::string response = "HTTP/1.1 " + status + "\r\nContent-Type: " + type +
                         "\r\nAccess-Control-Allow-Origin: *\r\nCache-Control: no-store\r\nContent-Length: " +
                         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  std::size_t sent = 0;
  // write may take only part of the data, so the rest is sent in further rounds.
  while (sent < response.size()) {
    ssize_t n = write(connection, response.data() + sent, response.size() - sent);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
}

namespace {

// Windows come and go while we look (the toolkit's own helper windows): a
// request about one that is gone is no failure of the test.
int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

Display* open_display(const std::string& display) {
  // Xlib's default handler ends the process on an error. The replacement holds for the whole
  // process, not just for this connection.
  XSetErrorHandler(ignore_x_errors);
  return XOpenDisplay(display.c_str());
}

// The window's title in UTF-8 (_NET_WM_NAME), else its WM_NAME: a title
// beyond Latin-1 ("Modificări") is no plain text in the latter.
std::optional<std::string> window_title(Display* x, Window window) {
  Atom type;
  int format;
  unsigned long items = 0, left;
  unsigned char* data = nullptr;
  std::optional<std::string> title;
  // The length 1024 counts units of 32 bits, so up to 4096 bytes of title are read.
  if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(x, "UTF8_STRING", False), &type, &format, &items, &left, &data) == Success &&
      data && format == 8) {
    title = std::string(reinterpret_cast<char*>(data), items);
  }
  if (data) XFree(data);
  if (title) return title;
  char* name = nullptr;
  if (XFetchName(x, window, &name) && name) title = name;
  if (name) XFree(name);
  return title;
}

// Searches depth first and returns the first window that has exactly this title and is visible. It
// has to go below the root's direct children because a window manager puts program windows inside
// its own frames.
std::optional<WindowGeometry> search_window(Display* x, Window parent, const std::string& title) {
  Window root, up, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(x, parent, &root, &up, &children, &count)) return std::nullopt;
  std::optional<WindowGeometry> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    if (window_title(x, children[i]) == title && XGetWindowAttributes(x, children[i], &attributes) &&
        attributes.map_state == IsViewable) {
      WindowGeometry geometry{children[i], attributes.width, attributes.height, 0, 0};
      XSizeHints hints{};
      long supplied = 0;
      // The minimum size means something only if the program has set this flag; otherwise both
      // values stay 0.
      if (XGetWMNormalHints(x, children[i], &hints, &supplied) && (hints.flags & PMinSize)) {
        geometry.min_width = hints.min_width;
        geometry.min_height = hints.min_height;
      }
      found = geometry;
    }
    if (!found) found = search_window(x, children[i], title);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

std::optional<WindowGeometry> find_window(const std::string& display, const std::string& title,
                                          std::chrono::milliseconds timeout) {
  Display* x = open_display(display);
  if (!x) return std::nullopt;
  auto deadline = std::chrono::steady_clock::now() + timeout;
  std::optional<WindowGeometry> found;
  while (!(found = search_window(x, DefaultRootWindow(x), title)) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
  }
  XCloseDisplay(x);
  return found;
}

// A window that is merely hidden counts as gone too, since search_window accepts visible ones
// only. If the display cannot be opened the answer is false.
bool window_goes(const std::string& display, const std::string& title, std::chrono::milliseconds timeout) {
  Display* x = open_display(display);
  if (!x) return false;
  auto deadline = std::chrono::steady_clock::now() + timeout;
  bool gone = false;
  while (!(gone = !search_window(x, DefaultRootWindow(x), title)) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
  }
  XCloseDisplay(x);
  return gone;
}

WindowManager::WindowManager(const std::string& display, const fs::path& home) {
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execlp("openbox", "openbox", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Running once it has announced itself on the root window.
  Display* x = open_display(display);
  if (!x) return;
  // Window managers that follow the EWMH standard set this property on the root window when they
  // take over.
  Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
  // Waits for about five seconds at most (200 times 25 ms), then goes on without an error.
  for (int attempt = 0; attempt < 200; ++attempt) {
    Atom type;
    int format;
    unsigned long items = 0, left;
    unsigned char* data = nullptr;
    XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, AnyPropertyType, &type, &format, &items, &left,
                       &data);
    if (data) XFree(data);
    if (items > 0) break;
    std::this_thread::sleep_for(25ms);
  }
  XCloseDisplay(x);
}

WindowManager::~WindowManager() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

void request_size(const std::string& display, unsigned long window, int width, int height) {
  Display* x = open_display(display);
  if (!x) return;
  XResizeWindow(x, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // Waits until the server has handled the request; the program may still react to its new size
  // later.
  XSync(x, False);
  XCloseDisplay(x);
}

void request_close(const std::string& display, unsigned long window) {
  Display* x = open_display(display);
  if (!x) return;
  send_close_request(x, window);
  XCloseDisplay(x);
}

namespace {

// Runs xdotool and waits for it to end, so its input has been sent when this returns. argv points
// into args, which must stay unchanged until the fork.
void run_xdotool(const std::string& display, std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    setenv("DISPLAY", display.c_str(), 1);
    execvp("xdotool", argv.data());
    _exit(127);
  }
  if (pid > 0) waitpid(pid, nullptr, 0);
}

}  // namespace

void press_keys(const std::string& display, unsigned long window, const std::vector<std::string>& keys) {
  // One xdotool call does both steps: --sync holds back the keys until the window has the focus,
  // as they go to whichever window has it.
  std::vector<std::string> args = {"windowfocus", "--sync", std::to_string(window), "key"};
  args.insert(args.end(), keys.begin(), keys.end());
  run_xdotool(display, std::move(args));
}

void click_in(const std::string& display, unsigned long window, int x, int y) {
  // The coordinates count from the window's top left corner, and button 1 is the left one.
  run_xdotool(display, {"mousemove", "--sync", "--window", std::to_string(window), std::to_string(x), std::to_string(y),
                        "click", "1"});
}

void set_focus(const std::string& display, unsigned long window, bool focused) {
  Display* x = open_display(display);
  if (!x) return;
  // With None as the focus, the server discards key presses until a window is given the focus
  // again.
  XSetInputFocus(x, focused ? window : None, RevertToNone, CurrentTime);
  XSync(x, False);
  XCloseDisplay(x);
}

bool save_window_png(const std::string& display, unsigned long window, const fs::path& file) {
  Display* x = open_display(display);
  if (!x) return false;
  XWindowAttributes attributes;
  XGetWindowAttributes(x, window, &attributes);
  XImage* image = XGetImage(x, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  bool saved = false;
  // XGetImage gives null when the window cannot be captured, for example because it is not
  // visible; the result is then false and no file is written.
  if (image) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, image->width, image->height);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int row = 0; row < image->height; ++row) {
      for (int column = 0; column < image->width; ++column) {
        unsigned long pixel = XGetPixel(image, column, row);
        // Rows can be padded, so the stride is used and not three times the width: 5 pixels take
        // 15 bytes but a row of 16.
        guchar* out = pixels + row * stride + column * 3;
        // Takes red from the third byte, as on the 24-bit screen that XServer sets up: 0xff8000
        // becomes 255, 128, 0.
        out[0] = (pixel >> 16) & 0xff;
        out[1] = (pixel >> 8) & 0xff;
        out[2] = pixel & 0xff;
      }
    }
    fs::create_directories(file.parent_path());
    saved = gdk_pixbuf_save(pixbuf, file.c_str(), "png", nullptr, nullptr);
    g_object_unref(pixbuf);
    XDestroyImage(image);
  }
  XCloseDisplay(x);
  return saved;
}

}  // namespace lom::test
