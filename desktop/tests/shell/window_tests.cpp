// The program's real window under a private X server: start-up, the main
// window, the bridge and its grants, link interception, storage, failures.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdio.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>

#include "window_harness.hpp"

namespace lom::test {
namespace {

constexpr auto kStartTimeout = 30s;

const std::filesystem::path kProgram = LOM_SHELL_FIXTURE_PROGRAM;
const std::filesystem::path kScreenshotDir = LOM_SHELL_SCREENSHOT_DIR;

std::string not_allowed(const std::string& command) { return "Command " + command + " not allowed by ACL"; }

// One run of the program over the test pages: its folder, ports and recorder.
class ProgramRun {
 public:
  ProgramRun(const XServer& x, const std::string& mode)
      : port_(free_port_pair()), recorder_(std::make_unique<Recorder>(port_ + 1, mode)), display_(x.display()) {}

  void start() { program_ = std::make_unique<Program>(kProgram, env(), stderr_file()); }
  std::map<std::string, std::string> env() const { return folder_.environment(display_, port_); }
  std::filesystem::path stderr_file() const { return folder_.path() / "stderr.txt"; }
  std::string stderr_text() const {
    std::ifstream in(stderr_file());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  nlohmann::json report(const std::string& name) {
    auto found = recorder_->wait_for(name, kStartTimeout);
    if (!found) ADD_FAILURE() << "no report " << name << "; program stderr:\n" << stderr_text();
    return found.value_or(nlohmann::json());
  }

  std::uint16_t port() const { return port_; }
  Recorder& recorder() { return *recorder_; }
  Program& program() { return *program_; }
  RunFolder& folder() { return folder_; }
  const std::string& display() const { return display_; }

 private:
  RunFolder folder_;
  std::uint16_t port_;
  std::unique_ptr<Recorder> recorder_;
  std::string display_;
  std::unique_ptr<Program> program_;
};

class MainWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { x_ = new XServer(); }
  static void TearDownTestSuite() {
    delete x_;
    x_ = nullptr;
  }
  static XServer* x_;
};
XServer* MainWindow::x_ = nullptr;

TEST_F(MainWindow, OpensTheStartPageAt1400x900AndNoSmallerThan1024x700) {
  ProgramRun run(*x_, "screenshot");
  run.start();
  auto window = find_window(run.display(), "LOM", kStartTimeout);
  ASSERT_TRUE(window) << run.stderr_text();
  EXPECT_EQ(window->width, 1400);
  EXPECT_EQ(window->height, 900);
  EXPECT_EQ(window->min_width, 1024);
  EXPECT_EQ(window->min_height, 700);
  // The start page came from the local server and its script ran.
  EXPECT_EQ(run.report("painted"), true);
  std::this_thread::sleep_for(300ms);  // the painted frame reaches the X server
  auto png = kScreenshotDir / "main-window.png";
  EXPECT_TRUE(save_window_png(run.display(), window->id, png)) << png;
}

TEST(MainWindowSize, AWindowManagerCannotMakeItSmallerThan1024x700) {
  XServer x;  // of its own: the window manager changes focus and frames
  ProgramRun run(x, "none");
  WindowManager manager(x.display(), run.folder().path() / "home");
  run.start();
  auto window = find_window(run.display(), "LOM", kStartTimeout);
  ASSERT_TRUE(window) << run.stderr_text();
  EXPECT_EQ(std::pair(window->width, window->height), std::pair(1400, 900));
  request_size(run.display(), window->id, 600, 400);
  std::optional<WindowGeometry> resized;
  for (int attempt = 0; attempt < 100; ++attempt) {
    resized = find_window(run.display(), "LOM", 1s);
    if (resized && resized->width != 1400) break;
    std::this_thread::sleep_for(30ms);
  }
  ASSERT_TRUE(resized);
  EXPECT_EQ(std::pair(resized->width, resized->height), std::pair(1024, 700));
  // A size above the minimum is taken as asked.
  request_size(run.display(), window->id, 1200, 800);
  for (int attempt = 0; attempt < 100; ++attempt) {
    resized = find_window(run.display(), "LOM", 1s);
    if (resized && resized->width != 1024) break;
    std::this_thread::sleep_for(30ms);
  }
  ASSERT_TRUE(resized);
  EXPECT_EQ(std::pair(resized->width, resized->height), std::pair(1200, 800));
}

TEST_F(MainWindow, LocalPagesGetTheirGrantedCommandsAndNothingElse) {
  ProgramRun run(*x_, "bridge");
  const std::string local = "http://127.0.0.1:" + std::to_string(run.port());
  run.recorder().page("/frame", R"(<!doctype html><script>
(async () => {
  const out = { internals: typeof window.__LOM_SHELL_INTERNALS__, global: typeof window.__LOM_SHELL__ };
  try { out.parent = typeof parent.__LOM_SHELL_INTERNALS__; } catch (e) { out.parent = "blocked"; }
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.lomShell;
  if (handler) {
    // Bare, and with an address made up for the top page's calls: nothing comes back here.
    for (const key of ["", "00000000000000000000000000000000"]) {
      for (const address of ["", "00000000000000000000000000000000:1:"]) {
        const body = JSON.stringify({ key, cmd: "plugin:app|version", args: {} });
        (out.forged = out.forged || []).push(String(await handler.postMessage(address + body)));
      }
    }
  }
  await fetch("/report", { method: "POST", body: JSON.stringify({ name: "frame", value: out }) });
  parent.postMessage("frame-done", "*");
})();
</script>)");
  std::ofstream(run.folder().path() / "home" / "raport.pdf") << "%PDF-1.4\n";
  run.start();

  auto start = run.report("start");
  EXPECT_EQ(start["globals"], nlohmann::json({"object", "object"}));
  EXPECT_EQ(start["version"], nlohmann::json({{"ok", "1.3.3"}}));
  EXPECT_EQ(start["name"], nlohmann::json({{"ok", "LOM"}}));
  EXPECT_EQ(start["identifier"], nlohmann::json({{"ok", "ro.lom.erp"}}));
  EXPECT_EQ(start["globalVersion"], nlohmann::json({{"ok", "1.3.3"}}));
  EXPECT_EQ(start["home"], nlohmann::json({{"ok", (run.folder().path() / "home").string()}}));
  EXPECT_EQ(start["join"], nlohmann::json({{"ok", "/home/ana/Library/WebKit"}}));
  EXPECT_EQ(start["emit"], nlohmann::json({{"ok", nullptr}}));
  EXPECT_EQ(start["event"]["event"], "test-ping");
  EXPECT_EQ(start["event"]["payload"], nlohmann::json({{"n", 42}}));
  // A page cannot raise the program's own events (a save's outcome): refused, and heard by nobody.
  EXPECT_EQ(start["forgedEmit"], nlohmann::json({{"error", "event `lom://save-outcome` is raised by the program only"}}));
  EXPECT_EQ(start["forgedEmitTo"], nlohmann::json({{"error", "event `lom://save-outcome` is raised by the program only"}}));
  EXPECT_EQ(start["forgedHeard"], nlohmann::json::array());
  // Refused by the grants, with the shell's own text.
  EXPECT_EQ(start["setTitle"], nlohmann::json({{"error", not_allowed("plugin:window|set_title")}}));
  EXPECT_EQ(start["log"], nlohmann::json({{"error", not_allowed("plugin:log|log")}}));
  EXPECT_EQ(start["unknownNative"], nlohmann::json({{"error", not_allowed("no_such_command")}}));
  // A granted native command reaches the command handler, which reads its arguments.
  EXPECT_TRUE(start["nativeArgs"]["error"].get<std::string>().starts_with(
      "invalid args `active` for command `set_alarm_active`: invalid type"))
      << start["nativeArgs"];
  // No file manager on the session bus here: its folder goes to the system's handler.
  EXPECT_EQ(start["reveal"], nlohmann::json({{"ok", nullptr}}));
  EXPECT_EQ(start["revealMissing"], nlohmann::json({{"error", "Path not found: /nu/exista.pdf"}}));
  EXPECT_EQ(start["notGrantedScope"], nlohmann::json({{"error", "Not allowed to open url file:///etc/passwd"}}));

  // A frame of another origin inside the local page: no bridge, and a forged message gets nothing.
  auto frame = run.report("frame");
  EXPECT_EQ(frame["internals"], "undefined");
  EXPECT_EQ(frame["global"], "undefined");
  EXPECT_EQ(frame["parent"], "blocked");
  EXPECT_EQ(frame["forged"], nlohmann::json({"undefined", "undefined", "undefined", "undefined"}));

  EXPECT_EQ(run.folder().opened_urls(),
            std::vector<std::string>{(run.folder().path() / "home").string()});
}

TEST_F(MainWindow, LinkClicksForANewWindowGoToTheSystemHandler) {
  ProgramRun run(*x_, "links");
  run.recorder().page("/landed", R"(<!doctype html><title>landed</title><script>
fetch("/report", { method: "POST", body: JSON.stringify({ name: "landed-visit", value: location.href }) });
</script>)");
  run.start();
  auto links = run.report("links");
  // The 127.0.0.1 address of the local server is granted like localhost.
  EXPECT_EQ(links["alias"], nlohmann::json({{"ok", "1.3.3"}}));
  nlohmann::json cancelled = {{"blankFtp", false}, {"middle", false}, {"alt", false},   {"meta", false},
                              {"ctrl", true},      {"shift", true},   {"mailto", true}, {"nested", true}};
  EXPECT_EQ(links["cancelled"], cancelled);
  EXPECT_EQ(links["stayed"], true);
  // A plain click on a link navigates inside the web view, on the origin this process serves.
  EXPECT_TRUE(run.report("plain-navigated").get<std::string>().ends_with("/links/index.html?x"));
  auto deadline = std::chrono::steady_clock::now() + 10s;
  // The page's own navigation to another origin is not shown in the window.
  std::vector<std::string> expected = {"https://127.0.0.1:1/ctrl", "https://127.0.0.1:1/shift",
                                       "mailto:contabil@example.invalid", "tel:+40700000000",
                                       "http://127.0.0.1:" + std::to_string(run.port() + 1) + "/landed"};
  std::vector<std::string> opened;
  while (std::chrono::steady_clock::now() < deadline) {
    opened = run.folder().opened_urls();
    if (opened.size() >= expected.size()) break;
    std::this_thread::sleep_for(50ms);
  }
  std::this_thread::sleep_for(300ms);  // a wrongly opened link would show up by now
  opened = run.folder().opened_urls();
  std::sort(opened.begin(), opened.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(opened, expected);
  EXPECT_FALSE(run.recorder().has_report("landed-visit"));
}

// A page shown at an address, which reports it if it ever runs in the window.
std::string away_page(const std::string& name) {
  return R"(<!doctype html><script>fetch("/report", { method: "POST", body: JSON.stringify({ name: ")" + name +
         R"(", value: location.href }) });</script>)";
}

TEST_F(MainWindow, TopLevelNavigationsLeaveTheWindowOnlyForTheSystemHandler) {
  ProgramRun run(*x_, "navigation");
  Recorder& recorder = run.recorder();
  const std::string foreign = "http://127.0.0.1:" + std::to_string(run.port() + 1);
  for (const char* path : {"/away/location", "/away/frame", "/away/redirect"}) recorder.page(path, away_page(path));
  recorder.redirect("/bounce", foreign + "/away/redirect");
  // A cross-origin frame that posts a message nested 200,000 deep, then sends
  // the window away without any user gesture.
  recorder.page("/framed", R"(<!doctype html><script>
const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.lomShell;
if (handler) {
  const deep = '{"key":"","cmd":"plugin:app|version","args":' + "[".repeat(200000) + "]".repeat(200000) + "}";
  try { handler.postMessage(deep).catch(() => {}); } catch (_) {}
}
fetch("/report", { method: "POST", body: JSON.stringify({ name: "frame-posted", value: !!handler }) })
  .then(() => { top.location = "/away/frame"; });
</script>)");
  // Whatever listens on the development server's port gets no page in the window.
  std::unique_ptr<Recorder> development;
  try {
    development = std::make_unique<Recorder>(3000, "none");
    development->page("/away/dev", away_page("/away/dev"));
  } catch (const std::runtime_error&) {
    // The port is taken on this machine: that step is left out.
  }
  recorder.page("/step", "");
  run.start();
  auto alive = [&](const std::string& name) {
    recorder.page("/step", name);
    auto seen = run.report(name);
    EXPECT_TRUE(seen["href"].get<std::string>().ends_with("/start")) << name << ": " << seen;
    EXPECT_EQ(seen["version"], nlohmann::json({{"ok", "1.3.3"}})) << name;
  };
  auto handed_over = [&](const std::string& step, const std::string& url) {
    recorder.page("/step", step);
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    auto opened = run.folder().opened_urls();
    while (std::ranges::find(opened, url) == opened.end() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(30ms);
      opened = run.folder().opened_urls();
    }
    EXPECT_NE(std::ranges::find(opened, url), opened.end()) << step << ": " << url << "\n" << run.stderr_text();
    alive("alive-after-" + step);
  };
  alive("alive-first");
  handed_over("location", foreign + "/away/location");
  // The frame's message gets no answer and leaves the program answering; its
  // top.location without a gesture WebKit refuses itself (with one, it would
  // meet the same check as any other navigation).
  recorder.page("/step", "frame");
  EXPECT_EQ(run.report("frame-posted"), true);
  std::this_thread::sleep_for(300ms);  // a navigation it started would be under way by now
  alive("alive-after-frame");
  handed_over("redirect", foreign + "/away/redirect");
  if (development) handed_over("dev", "http://localhost:3000/away/dev");
  handed_over("mailto", "mailto:contabil@example.invalid");
  // Another scheme is refused: not shown, not handed on.
  recorder.page("/step", "ftp");
  std::this_thread::sleep_for(300ms);
  alive("alive-after-ftp");

  for (const char* path : {"/away/location", "/away/frame", "/away/redirect"}) {
    EXPECT_FALSE(recorder.has_report(path)) << path << " was shown in the window";
  }
  if (development) {
    EXPECT_FALSE(development->has_report("/away/dev"));
  }
  auto opened = run.folder().opened_urls();
  EXPECT_EQ(std::ranges::count_if(opened, [](const std::string& url) { return url.starts_with("ftp:"); }), 0);
  EXPECT_EQ(run.program().wait(0ms), std::nullopt);
}

// The program's question before a page with a change it keeps is left.
constexpr const char* kLeaveQuestion = "Modificări nesalvate";

// A run over the close checks: the page does what each step names, and reports it.
struct ClosingRun {
  explicit ClosingRun(const XServer& x) : run(x, "close") {
    run.recorder().page("/step", "");
    run.start();
    window = find_window(run.display(), "LOM", kStartTimeout);
  }
  nlohmann::json step(const std::string& name) {
    run.recorder().page("/step", name);
    return run.report(name);
  }
  void request_close() { lom::test::request_close(run.display(), window->id); }
  // The page keeps a change, and the user has touched it (the engine asks
  // before leaving only such a page); answers the page's load mark.
  nlohmann::json keep_a_change() {
    auto loaded = step("keep")["loaded"];
    click_in(run.display(), window->id, 700, 600);
    run.report("touched");
    return loaded;
  }

  ProgramRun run;
  std::optional<WindowGeometry> window;
};

TEST_F(MainWindow, TheCloseButtonAsksWhileThePageKeepsAChangeAndStayingKeepsThePage) {
  ClosingRun closing(*x_);
  ASSERT_TRUE(closing.window) << closing.run.stderr_text();
  const auto loaded = closing.keep_a_change();
  struct Stay {
    const char* name;
    std::function<void(const std::string& display, unsigned long question)> answer;
  };
  const Stay stays[] = {
      {"enter", [](const std::string& display, unsigned long question) { press_keys(display, question, {"Return"}); }},
      {"escape", [](const std::string& display, unsigned long question) { press_keys(display, question, {"Escape"}); }},
      {"closing-the-question", [](const std::string& display, unsigned long question) { request_close(display, question); }},
  };
  for (const Stay& stay : stays) {
    SCOPED_TRACE(stay.name);
    closing.request_close();
    auto question = find_window(closing.run.display(), kLeaveQuestion, kStartTimeout);
    ASSERT_TRUE(question) << closing.run.stderr_text();
    // Pressed again while the question is open: the question stays the answer.
    closing.request_close();
    stay.answer(closing.run.display(), question->id);
    EXPECT_TRUE(window_goes(closing.run.display(), kLeaveQuestion, kStartTimeout));
    // The same page, not a reload, still answering; and the next request asks again.
    EXPECT_EQ(closing.step(std::string("alive-after-") + stay.name)["loaded"], loaded);
    EXPECT_EQ(closing.run.program().wait(0ms), std::nullopt);
  }
  // Nothing kept any more: the window closes at once, and the program ends.
  closing.step("release");
  closing.request_close();
  EXPECT_EQ(closing.run.program().wait(kStartTimeout), 0) << closing.run.stderr_text();
}

TEST_F(MainWindow, LeavingAtTheQuestionClosesTheProgram) {
  ClosingRun closing(*x_);
  ASSERT_TRUE(closing.window) << closing.run.stderr_text();
  closing.keep_a_change();
  closing.request_close();
  auto question = find_window(closing.run.display(), kLeaveQuestion, kStartTimeout);
  ASSERT_TRUE(question) << closing.run.stderr_text();
  // From "Rămâi", the default, to "Renunță la modificări".
  press_keys(closing.run.display(), question->id, {"Tab", "Return"});
  EXPECT_EQ(closing.run.program().wait(kStartTimeout), 0) << closing.run.stderr_text();
}

TEST_F(MainWindow, APageBusyForSecondsKeepsItsQuestionAtTheFirstCloseRequest) {
  ClosingRun closing(*x_);
  ASSERT_TRUE(closing.window) << closing.run.stderr_text();
  const auto loaded = closing.keep_a_change();
  // Asked while its script runs for seconds more: the page answers late, and asks.
  closing.step("busy");
  closing.request_close();
  auto question = find_window(closing.run.display(), kLeaveQuestion, kStartTimeout);
  ASSERT_TRUE(question) << closing.run.stderr_text();
  EXPECT_EQ(closing.run.program().wait(0ms), std::nullopt);
  press_keys(closing.run.display(), question->id, {"Escape"});
  EXPECT_TRUE(window_goes(closing.run.display(), kLeaveQuestion, kStartTimeout));
  // The same page, with its change.
  const auto alive = closing.step("alive-after-busy");
  EXPECT_EQ(alive["loaded"], loaded);
  EXPECT_EQ(alive["keep"], true);
  closing.step("release");
  closing.request_close();
  EXPECT_EQ(closing.run.program().wait(kStartTimeout), 0) << closing.run.stderr_text();
}

TEST_F(MainWindow, APageThatNoLongerAnswersDoesNotKeepTheWindowOpen) {
  ClosingRun closing(*x_);
  ASSERT_TRUE(closing.window) << closing.run.stderr_text();
  closing.keep_a_change();
  closing.step("hang");
  // The page cannot answer, nor ask: the window closes all the same.
  closing.request_close();
  closing.request_close();
  EXPECT_EQ(closing.run.program().wait(kStartTimeout), 0) << closing.run.stderr_text();
  EXPECT_FALSE(find_window(closing.run.display(), kLeaveQuestion, 0ms));
}

// Whether anything accepts a connection on 127.0.0.1:port.
bool listening_on(std::uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

// WebKit's remote inspector answers anyone who connects, with the signed-in
// page and its bridge; a variable left in the session must not open it.
TEST_F(MainWindow, TheInspectorVariablesOpenNoSocket) {
  for (const char* variable : {"WEBKIT_INSPECTOR_SERVER", "WEBKIT_INSPECTOR_HTTP_SERVER"}) {
    SCOPED_TRACE(variable);
    ProgramRun run(*x_, "screenshot");
    const std::uint16_t inspector = free_port_pair();
    auto env = run.env();
    env[variable] = "127.0.0.1:" + std::to_string(inspector);
    Program program(kProgram, env, run.stderr_file());
    // The page has loaded: WebKit is up, with whatever it was going to serve.
    EXPECT_EQ(run.report("painted"), true);
    EXPECT_FALSE(listening_on(inspector)) << "an inspector listens on " << inspector;
  }
}

TEST_F(MainWindow, AFailedContextEndsTheProgramWithCode101BeforeAnyWindow) {
  ProgramRun run(*x_, "none");
  auto env = run.env();
  env["LOM_SHELL_TEST_FAIL_CONTEXT"] = "1";
  // Without a display: had the program gone on to its window, it would fail differently.
  Program program(kProgram, env, run.stderr_file(), /*keep_display=*/false);
  EXPECT_EQ(program.wait(10s), 101);
  EXPECT_EQ(run.stderr_text(), "The generated context failed during its creation\n");
  EXPECT_TRUE(run.recorder().visited().empty());
}

constexpr const char* kSquatterPage = R"(<!doctype html><title>squatter</title><script>
(async () => {
  const internals = window.__LOM_SHELL_INTERNALS__;
  const call = (cmd, args) => internals.invoke(cmd, args).then((v) => ({ ok: v }), (e) => ({ error: e }));
  const out = { version: await call("plugin:app|version"), keepAwake: await call("set_keep_awake", { enable: true }) };
  await fetch("http://127.0.0.1:" + (Number(location.port) + 1) + "/report",
              { method: "POST", mode: "no-cors", body: JSON.stringify({ name: "squat", value: out }) });
})();
</script>)";

// Another process holds the local server's port before the start, over
// 127.0.0.1, over ::1 (where the web view tries "localhost" first) or over
// both: its page would be at the client's origin, with the stored session.
// The window opens on the program's notice and asks it for nothing.
TEST_F(MainWindow, AnotherServerOnThePortGetsNoRequestFromTheWindow) {
  struct Case {
    const char* name;
    bool on_ipv4, on_ipv6;
  };
  for (const Case& taken : {Case{"127.0.0.1", true, false}, Case{"[::1]", false, true}, Case{"both", true, true}}) {
    SCOPED_TRACE(taken.name);
    ProgramRun run(*x_, "none");
    std::vector<std::unique_ptr<Recorder>> squatters;
    if (taken.on_ipv4) squatters.push_back(std::make_unique<Recorder>(run.port(), "none", false));
    if (taken.on_ipv6) squatters.push_back(std::make_unique<Recorder>(run.port(), "none", true));
    for (auto& squatter : squatters) squatter->page("/start", kSquatterPage);
    run.start();
    ASSERT_TRUE(find_window(run.display(), "LOM", kStartTimeout)) << run.stderr_text();
    EXPECT_NE(run.stderr_text().find("lom: the local server cannot listen on "), std::string::npos) << run.stderr_text();
    for (auto& squatter : squatters) EXPECT_EQ(squatter->visited(), std::vector<std::string>{});
    EXPECT_FALSE(run.recorder().has_report("squat"));
    EXPECT_EQ(run.program().wait(0ms), std::nullopt);
  }
}

TEST_F(MainWindow, WebStorageSurvivesARestartOfTheProgramInFoldersOnlyTheUserMayEnter) {
  ProgramRun run(*x_, "storage");
  // A folder left readable by everyone, as an older version made it under umask 022.
  const auto data_folder = run.folder().path() / "data" / "ro.lom.erp";
  const auto cache_folder = run.folder().path() / "cache" / "ro.lom.erp";
  std::filesystem::create_directories(data_folder);
  std::filesystem::permissions(data_folder, std::filesystem::perms(0755));
  run.start();
  auto first = run.report("storage-first");
  EXPECT_EQ(first["previous"], nullptr);
  EXPECT_EQ(first["stored"], nullptr);
  // The page ended the program through the process service, with its code.
  EXPECT_EQ(run.program().wait(kStartTimeout), 7) << run.stderr_text();

  run.start();
  auto second = run.report("storage-second");
  EXPECT_EQ(second["previous"], "păstrat");
  EXPECT_EQ(second["stored"], "factura 1");
  EXPECT_NE(second["cookie"].get<std::string>().find("lom_test=1"), std::string::npos) << second;
  EXPECT_EQ(run.program().wait(kStartTimeout), 0);
  for (const auto& folder : {data_folder, cache_folder}) {
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all) << folder;
  }
}

TEST_F(MainWindow, PagesHearWhenTheWindowGainsAndLosesFocus) {
  ProgramRun run(*x_, "focus");
  run.start();
  auto window = find_window(run.display(), "LOM", kStartTimeout);
  ASSERT_TRUE(window);
  run.report("focus-listening");
  const nlohmann::json gained = {{"event", "lom://focus-changed"}, {"payload", true}};
  const nlohmann::json lost = {{"event", "lom://focus-changed"}, {"payload", false}};
  auto last_is = [](const nlohmann::json& wanted) {
    return [wanted](const nlohmann::json& seen) { return seen.is_array() && !seen.empty() && seen.back() == wanted; };
  };
  set_focus(run.display(), window->id, false);  // from a known state: nothing focused
  set_focus(run.display(), window->id, true);
  EXPECT_TRUE(run.recorder().wait_until("focus", last_is(gained), kStartTimeout));
  set_focus(run.display(), window->id, false);
  EXPECT_TRUE(run.recorder().wait_until("focus", last_is(lost), kStartTimeout));
  set_focus(run.display(), window->id, true);
  EXPECT_TRUE(run.recorder().wait_until("focus", last_is(gained), kStartTimeout));
}

TEST_F(MainWindow, PagesRaiseSystemNotificationsThroughTheDesktopsService) {
  ProgramRun run(*x_, "notify");
  NotificationBus bus(run.folder().path());
  auto env = run.env();
  env["DBUS_SESSION_BUS_ADDRESS"] = bus.address();
  Program program(kProgram, env, run.stderr_file());
  auto notify = run.report("notify");
  EXPECT_EQ(notify["granted"], nlohmann::json({{"ok", true}}));
  EXPECT_EQ(notify["requested"], nlohmann::json({{"ok", "granted"}}));
  EXPECT_EQ(notify["sent"], nlohmann::json({{"ok", nullptr}}));
  EXPECT_EQ(notify["untitled"],
            nlohmann::json({{"error", "command notify missing required key options.title"}}));
  auto log = bus.log();
  EXPECT_NE(log.find("Notify \"LOM\" 0"), std::string::npos) << log;
  EXPECT_NE(log.find("Versiunea 1.3.4 este gata de instalat."), std::string::npos) << log;
}

TEST_F(MainWindow, RestartStartsTheProgramAgainInTheSameProcess) {
  ProgramRun run(*x_, "restart");
  run.start();
  EXPECT_EQ(run.report("before-restart"), true);
  auto after = run.report("after-restart");
  EXPECT_EQ(after["globals"], nlohmann::json({"object", "object"}));
  EXPECT_EQ(run.program().wait(kStartTimeout), 0) << run.stderr_text();
}

TEST_F(MainWindow, RestartAfterAnUpdateStartsTheNewProgram) {
  ProgramRun run(*x_, "update-restart");
  // The program in a folder of its own, which the update replaces as a whole.
  const auto app = run.folder().path() / "app";
  const auto staged = run.folder().path() / "staged";
  for (const auto& folder : {app, staged}) {
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(kProgram, folder / "lom-desktop");
  }
  Program program(app / "lom-desktop", run.env(), run.stderr_file());
  EXPECT_EQ(run.report("before-update"), true);
  // The swap of the program's folder, as the updater's install makes it.
  ASSERT_EQ(::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, app.c_str(), RENAME_EXCHANGE), 0) << std::strerror(errno);
  std::filesystem::remove_all(staged);
  run.recorder().page("/updated", "ok");
  EXPECT_EQ(run.report("after-update"), true);
  // The same process now runs the new file at the program's path, not the old one.
  std::error_code error;
  auto running = std::filesystem::read_symlink("/proc/" + std::to_string(program.pid()) + "/exe", error);
  EXPECT_EQ(running, std::filesystem::canonical(app) / "lom-desktop") << error.message();
  EXPECT_EQ(program.wait(kStartTimeout), 0) << run.stderr_text();
}

}  // namespace
}  // namespace lom::test
