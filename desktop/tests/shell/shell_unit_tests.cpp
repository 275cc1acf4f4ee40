// The bridge's checks without a window: which page may call what, and the
// loopback origins while another process may hold the local server's port.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>

#include "app_context.hpp"
#include "shell/bridge_router.hpp"
#include "shell/close_request.hpp"
#include "shell/local_origin_guard.hpp"
#include "shell/navigation_policy.hpp"
#include "shell/opened_document.hpp"
#include "shell/services/app_service.hpp"
#include "shell/services/path_service.hpp"

namespace lom {
extern const AssetTable SHELL_FIXTURE_ASSETS;
}

namespace lom::shell {
namespace {

std::shared_ptr<LocalServerBinding> binding(bool bound) {
  auto b = std::make_shared<LocalServerBinding>();
  b->bound = bound;
  return b;
}

TEST(LocalOriginGuard, GrantsTheLoopbackOriginsOnlyWhileThisServerHoldsThePort) {
  struct Case {
    std::uint16_t own_port;
    bool bound;
    const char* page;
    std::optional<std::string> seen;
  };
  const Case cases[] = {
      {1430, true, "http://localhost:1430/start", "http://localhost:1430/start"},
      {1430, true, "http://127.0.0.1:1430/dashboard?x=1", "http://127.0.0.1:1430/dashboard?x=1"},
      {1430, false, "http://localhost:1430/start", std::nullopt},
      {1430, false, "http://127.0.0.1:1430/", std::nullopt},
      {1430, false, "http://localhost:3000/", "http://localhost:3000/"},
      {1430, false, "https://app.lom.ro/", "https://app.lom.ro/"},
      // A moved port (tests): the own server's pages are seen at the granted port ...
      {5000, true, "http://localhost:5000/start#top", "http://localhost:1430/start#top"},
      {5000, true, "http://127.0.0.1:5000", "http://127.0.0.1:1430"},
      {5000, false, "http://localhost:5000/start", std::nullopt},
      // ... and the granted port, not this server's, gets nothing.
      {5000, true, "http://localhost:1430/start", std::nullopt},
  };
  for (const auto& c : cases) {
    LocalOriginGuard guard;
    guard.serve(c.own_port, binding(c.bound));
    EXPECT_EQ(guard.url_for_check(c.page), c.seen) << c.page << " own port " << c.own_port << " bound " << c.bound;
  }
  LocalOriginGuard no_server;
  EXPECT_EQ(no_server.url_for_check("http://localhost:1430/start"), std::nullopt);
}

class Router : public ::testing::Test {
 protected:
  Router() : context_(build_context(SHELL_FIXTURE_ASSETS)) {
    services_.push_back(make_app_service(context_));
    guard_.serve(LOCAL_SERVER_PORT, bound_);
  }

  CommandResult call(const std::string& command, const std::string& url, bool key_valid = true,
                     const std::string& window = "main") {
    std::optional<CommandResult> answer;
    BridgeRouter router(context_, services_, managed_, handler_, guard_);
    router.route(BridgeMessage{"k", command, nlohmann::json::object()}, CallSite{window, url, key_valid},
                 [&](CommandResult result) { answer = std::move(result); }, {}, nullptr);
    EXPECT_TRUE(answer) << command;
    return answer.value_or(command_error("no answer"));
  }

  AppContext context_;
  std::vector<std::unique_ptr<Service>> services_;
  ManagedStates managed_;
  std::vector<std::string> handled_;
  CommandHandler handler_ = [this](NativeCall& call) {
    handled_.push_back(call.command);
    if (call.command != "set_keep_awake") return false;
    call.reply(nlohmann::ordered_json(true));
    return true;
  };
  std::shared_ptr<LocalServerBinding> bound_ = binding(true);
  LocalOriginGuard guard_;
};

TEST_F(Router, AnswersGrantedCommandsOfLocalPages) {
  EXPECT_EQ(call("plugin:app|version", "http://localhost:1430/dashboard"), nlohmann::ordered_json("1.3.3"));
  EXPECT_EQ(call("plugin:app|identifier", "http://127.0.0.1:1430/"), nlohmann::ordered_json("ro.lom.erp"));
  EXPECT_EQ(call("set_keep_awake", "http://localhost:1430/dashboard"), nlohmann::ordered_json(true));
}

TEST_F(Router, RefusesWithTheShellsTexts) {
  struct Case {
    const char* command;
    const char* url;
    bool key_valid;
    const char* window;
    const char* error;
  };
  const Case cases[] = {
      {"plugin:window|set_title", "http://localhost:1430/dashboard", true, "main",
       "Command plugin:window|set_title not allowed by ACL"},
      {"plugin:log|log", "http://localhost:1430/dashboard", true, "main", "Command plugin:log|log not allowed by ACL"},
      {"set_keep_awake", "https://app.lom.ro/", true, "main", "Command set_keep_awake not allowed by ACL"},
      {"set_keep_awake", "http://localhost:1431/", true, "main", "Command set_keep_awake not allowed by ACL"},
      {"set_keep_awake", "http://localhost:1430/", true, "other", "Command set_keep_awake not allowed by ACL"},
      // Not the top frame's script (a subframe, a forged message), whatever the page.
      {"plugin:app|version", "http://localhost:1430/", false, "main", "Command plugin:app|version not allowed by ACL"},
      // Granted, but nobody answers it.
      {"pkcs11_discover", "http://localhost:1430/", true, "main", "Command pkcs11_discover not found"},
      {"plugin:updater|check", "http://localhost:1430/", true, "main", "Command plugin:updater|check not found"},
      {"plugin:app|app_show", "http://localhost:1430/", true, "main", "Command plugin:app|app_show not allowed by ACL"},
  };
  for (const auto& c : cases) {
    auto answer = call(c.command, c.url, c.key_valid, c.window);
    ASSERT_FALSE(answer) << c.command;
    EXPECT_EQ(answer.error(), c.error) << c.command << " from " << c.url;
  }
}

TEST_F(Router, GrantsNothingToTheLocalOriginsWhileAnotherProcessHoldsThePort) {
  bound_->bound = false;
  auto answer = call("plugin:app|version", "http://localhost:1430/start");
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "Command plugin:app|version not allowed by ACL");
  EXPECT_TRUE(handled_.empty());
  auto native = call("set_keep_awake", "http://127.0.0.1:1430/start");
  ASSERT_FALSE(native);
  EXPECT_TRUE(handled_.empty());  // the handler never ran
}

TEST(BridgeMessages, TextsBeyondASaneDepthOrSizeAreRefusedBeforeParsing) {
  auto nested = [](std::size_t depth, char open, char close) {
    return R"({"key":"k","cmd":"set_keep_awake","args":)" + std::string(depth, open) + std::string(depth, close) + "}";
  };
  struct Case {
    const char* name;
    std::string text;
    bool within;
  };
  const Case cases[] = {
      {"a flat call", R"({"key":"k","cmd":"set_keep_awake","args":{"enable":true}})", true},
      {"at the depth bound", nested(kMaxBridgeMessageDepth - 1, '[', ']'), true},
      {"one level deeper", nested(kMaxBridgeMessageDepth, '[', ']'), false},
      {"200,000 arrays", nested(200000, '[', ']'), false},
      {"deep objects", R"({"a":)" + std::string(200, '{') + "}", false},
      {"brackets inside a string do not count", R"({"key":"k","cmd":"x","args":{"t":")" + std::string(500, '[') + R"("}})",
       true},
      {"an escaped quote does not end the string", R"({"t":"\"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})", true},
      {"beyond the size bound", R"({"t":")" + std::string(kMaxBridgeMessageBytes, 'a') + R"("})", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bridge_message_within_limits(c.text), c.within) << c.name;
    if (!c.within) {
      EXPECT_FALSE(parse_bridge_message(c.text)) << c.name;
    }
  }
}

TEST(BridgeMessages, OnlyOneWholeMessageObjectIsParsed) {
  auto message = parse_bridge_message(R"( {"key":"k","cmd":"pkcs11_sign","args":{"pin":"1234"}} )");
  ASSERT_TRUE(message);
  EXPECT_EQ(message->key, "k");
  EXPECT_EQ(message->command, "pkcs11_sign");
  EXPECT_EQ(message->args, nlohmann::json({{"pin", "1234"}}));
  // Anything but one message object is none, also when it would read as one inside a list.
  for (const char* text : {R"({"key":"k","cmd":"x"},{"key":"k","cmd":"y"})", R"({"key":"k","cmd":"x"}, "x")",
                           R"([{"key":"k","cmd":"x"}])", R"({"key":"k")", "", R"({"key":"k","cmd":"x"}])", R"("k")",
                           R"({"key":"k","cmd":"x","args":{"a":")", R"({"key":"k","cmd":"x"},")"}) {
    EXPECT_FALSE(parse_bridge_message(text)) << text;
  }
}

TEST_F(Router, ReceivesATextFromTheTopFrameScriptOnly) {
  BridgeRouter router(context_, services_, managed_, handler_, guard_);
  auto receive = [&](std::string text, std::string_view key) {
    std::optional<CommandResult> answer;
    router.receive(text, key, "main", "http://localhost:1430/dashboard",
                   [&](CommandResult result) { answer = std::move(result); }, {}, nullptr);
    EXPECT_EQ(text, "");  // wiped
    return answer.value_or(command_error("no answer"));
  };
  const std::string call = R"({"key":"secret-key","cmd":"set_keep_awake","args":{"enable":true}})";
  EXPECT_EQ(receive(call, "secret-key"), nlohmann::ordered_json(true));
  EXPECT_EQ(receive(call, "another-key").error(), "Command set_keep_awake not allowed by ACL");
  EXPECT_EQ(receive(call, "").error(), "Command set_keep_awake not allowed by ACL");
  EXPECT_EQ(receive("[" + call + "]", "secret-key").error(), "invalid bridge message");
}

TEST(NavigationPolicy, TheMainWindowShowsOnlyTheOriginsItServes) {
  const std::vector<std::string> own = {"http://localhost:1430", "http://127.0.0.1:1430"};
  using enum TopLevelNavigation;
  const std::pair<const char*, TopLevelNavigation> cases[] = {
      {"http://localhost:1430/dashboard", stay},
      {"http://127.0.0.1:1430/contracte/42/?x=1#y", stay},
      {"http://LOCALHOST:1430/", stay},
      {"http://localhost:3000/evil", system_handler},
      {"http://localhost:1431/", system_handler},
      {"https://localhost:1430/", system_handler},
      {"http://localhost:1430@evil.example/", system_handler},
      {"https://app.lom.ro/facturi", system_handler},
      {"mailto:contabil@example.invalid", system_handler},
      {"tel:+40700000000", system_handler},
      // A file the page made or fetched never becomes the window's document: an HTML one
      // would run with the page's origin and session.
      {"blob:http://localhost:1430/2f6c3b1e", refused},
      {"blob:http://127.0.0.1:1430/2f6c3b1e#bon.html", refused},
      {"blob:https://evil.example/2f6c3b1e", refused},
      {"filesystem:http://localhost:1430/temporary/bon.html", refused},
      {"data:text/html;base64,PHNjcmlwdD4xPC9zY3JpcHQ+", refused},
      {"ftp://127.0.0.1/x", refused},
      {"file:///etc/passwd", refused},
      {"data:text/html,<script>1</script>", refused},
      {"javascript:alert(1)", refused},
      {"about:blank", refused},
      {"not a url", refused},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(top_level_navigation(url, own), expected) << url;
}

// What each close request does after what came before it: the page is asked
// once, a page that never answers is closed by the next request, and while its
// question is open a request only brings the question forward.
TEST(CloseRequests, AskThePageFirstAndCloseAHungOneOnTheNextRequest) {
  enum Event { request, question, stay, leave };
  using enum CloseStep;
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<CloseStep> steps;  // the answer to each request, in order
    bool closing;                  // whether the page's agreement then closes the window
  };
  const Case cases[] = {
      {"nothing to keep", {request}, {ask_page}, true},
      {"a hung page", {request, request}, {ask_page, close_now}, true},
      {"requests while the question is open", {request, question, request, request}, {ask_page, show_question, show_question}, true},
      {"stay, then close again", {request, question, stay, request}, {ask_page, ask_page}, true},
      {"stay keeps the window", {request, question, stay}, {ask_page}, false},
      {"leave", {request, question, leave}, {ask_page}, true},
      {"left, then no answer", {request, question, leave, request}, {ask_page, close_now}, true},
      // A question a reload asked: leaving it is no close request.
      {"a reload's question", {question, leave}, {}, false},
      {"a request during a reload's question", {question, request, stay, request}, {show_question, ask_page}, true},
      {"a script's own close", {}, {}, false},
  };
  for (const auto& c : cases) {
    CloseRequests requests;
    std::vector<CloseStep> steps;
    for (Event event : c.events) {
      if (event == request) steps.push_back(requests.requested());
      else if (event == question) requests.question_shown();
      else requests.answered(event == leave);
    }
    EXPECT_EQ(steps, c.steps) << c.name;
    EXPECT_EQ(requests.closing(), c.closing) << c.name;
  }
}

// The page's answer to a close request, however late it comes: a change it
// keeps is asked about, nothing kept closes the window, and an answer no
// request waits for any more does nothing.
TEST(CloseRequests, ThePageIsWaitedForAndItsAnswerDecides) {
  enum Event { request, question, stay, leave };
  using enum PageAnswerStep;
  struct Case {
    const char* name;
    std::vector<Event> before;
    bool keeps;
    PageAnswerStep step;
  };
  const Case cases[] = {
      {"a change kept, however busy the page was", {request}, true, show_question},
      {"nothing kept", {request}, false, close},
      {"no request asked", {}, true, none},
      {"a reload's question is open", {request, question}, true, none},
      {"the user stayed meanwhile", {request, question, stay}, false, none},
      {"asked again after staying", {request, question, stay, request}, true, show_question},
  };
  for (const auto& c : cases) {
    CloseRequests requests;
    for (Event event : c.before) {
      if (event == request) requests.requested();
      else if (event == question) requests.question_shown();
      else requests.answered(event == leave);
    }
    EXPECT_EQ(requests.page_answered(c.keeps), c.step) << c.name;
  }
  // A busy page's first request waits for it; only the next one closes without it.
  CloseRequests busy;
  EXPECT_EQ(busy.requested(), CloseStep::ask_page);
  EXPECT_EQ(busy.page_answered(true), show_question);
  busy.question_shown();
  EXPECT_EQ(busy.requested(), CloseStep::show_question);
}

TEST(OpenedDocument, ItsNameStaysOneFileInTheDownloadsFolder) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
      {"Contract-CTR-2026-0001.pdf", "Contract-CTR-2026-0001.pdf"},
      {"Factur%C4%83%20FCT%200007.pdf", "Factură FCT 0007.pdf"},
      {"..%2F..%2F.bashrc", "bashrc"},
      {"a%5Cb%2Fc.pdf", "abc.pdf"},
      {"%2E%2E", std::nullopt},
      {"", std::nullopt},
      {"raport%0A.pdf", "raport.pdf"},
      {"%zz.pdf", "%zz.pdf"},
  };
  for (const auto& [fragment, expected] : cases) EXPECT_EQ(opened_document_name(fragment), expected) << fragment;
  auto longest = opened_document_name(std::string(300, 'a') + ".pdf");
  ASSERT_TRUE(longest);
  EXPECT_EQ(longest->size(), 200u);
  EXPECT_TRUE(longest->ends_with(".pdf"));
}

TEST(OpenedDocument, OnlyPdfsAndImagesGoToTheSystemsViewer) {
  for (const char* name : {"a.pdf", "A.PDF", "scan.png", "poza.JPG", "p.jpeg", "x.gif", "x.webp", "x.bmp"}) {
    EXPECT_TRUE(viewer_may_open(name)) << name;
  }
  for (const char* name : {"pagina.html", "x.svg", "run.sh", "app.desktop", "pdf", ".pdf", "a.pdf.exe", "fara"}) {
    EXPECT_FALSE(viewer_may_open(name)) << name;
  }
}

// A folder of its own under the temporary folder, removed with the object.
struct TempFolder {
  explicit TempFolder(const std::string& tag)
      : path(std::filesystem::temp_directory_path() / ("lom-" + tag + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

std::string read_all(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A finished save in the staging folder, holding `text`.
std::filesystem::path staged(const TempFolder& staging, const std::string& text) {
  static int n = 0;
  auto file = staging.path / ("file" + std::to_string(++n));
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

TEST(SavedFile, ASecondCopyGetsANumberInsteadOfReplacingTheFirst) {
  TempFolder staging("staging"), folder("downloads");
  EXPECT_EQ(place_saved_file(staged(staging, "1"), folder.path, "c.pdf"), folder.path / "c.pdf");
  EXPECT_EQ(place_saved_file(staged(staging, "2"), folder.path, "c.pdf"), folder.path / "c (2).pdf");
  EXPECT_EQ(place_saved_file(staged(staging, "3"), folder.path, "c.pdf"), folder.path / "c (3).pdf");
  EXPECT_EQ(place_saved_file(staged(staging, "4"), folder.path, "fara"), folder.path / "fara");
  EXPECT_EQ(place_saved_file(staged(staging, "5"), folder.path, "fara"), folder.path / "fara (2)");
  EXPECT_EQ(read_all(folder.path / "c.pdf"), "1");
  EXPECT_EQ(read_all(folder.path / "c (2).pdf"), "2");
  EXPECT_EQ(read_all(folder.path / "c (3).pdf"), "3");
  EXPECT_TRUE(std::filesystem::is_empty(staging.path));
}

TEST(SavedFile, NeverWritesThroughALinkNorReplacesWhatIsThere) {
  TempFolder staging("staging"), folder("downloads"), outside("outside");
  // A link to a file outside, a dangling link to a place outside, a folder and a file of the name.
  std::ofstream(outside.path / "profile") << "mine";
  std::filesystem::create_symlink(outside.path / "profile", folder.path / "link.pdf");
  std::filesystem::create_symlink(outside.path / "new.txt", folder.path / "dangling.txt");
  std::filesystem::create_directory(folder.path / "dosar.pdf");
  std::ofstream(folder.path / "Factura_FCT-0041.pdf") << "the owner's invoice";
  const std::pair<std::string, std::string> cases[] = {
      {"link.pdf", "link (2).pdf"},
      {"dangling.txt", "dangling (2).txt"},
      {"dosar.pdf", "dosar (2).pdf"},
      {"Factura_FCT-0041.pdf", "Factura_FCT-0041 (2).pdf"},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(place_saved_file(staged(staging, "IBAN RO00EVIL0000"), folder.path, name), folder.path / expected) << name;
  }
  EXPECT_EQ(read_all(outside.path / "profile"), "mine");
  EXPECT_FALSE(std::filesystem::exists(outside.path / "new.txt"));
  EXPECT_EQ(read_all(folder.path / "Factura_FCT-0041.pdf"), "the owner's invoice");
  EXPECT_TRUE(std::filesystem::is_symlink(folder.path / "link.pdf"));
}

TEST(SavedFile, AFolderThatCannotBeWrittenIsAFailureAndKeepsTheFile) {
  TempFolder staging("staging");
  auto file = staged(staging, "x");
  auto placed = place_saved_file(file, staging.path / "missing", "a.pdf");
  ASSERT_FALSE(placed);
  EXPECT_FALSE(placed.error().empty());
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(SavedFile, ItsNameIsCleanedByOneRule) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
      {"Factura_FCT-0041.pdf", "Factura_FCT-0041.pdf"},
      {"Factură FCT 0007.pdf", "Factură FCT 0007.pdf"},
      {"bon\n.html", "bon.html"},
      {"Contract\r\n.html", "Contract.html"},
      {"a\tb\x7f\x01" "c.pdf", "abc.pdf"},
      {"x\xc2\x85y.pdf", "xy.pdf"},              // NEL, a C1 control
      {"../../.bashrc", "bashrc"},
      {"..\\..\\evil.pdf", "evil.pdf"},
      {"/etc/passwd", "etcpasswd"},
      {" .ascuns.pdf", "ascuns.pdf"},
      {"raport. . ", "raport"},
      {"..", std::nullopt},
      {"\n\r", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [raw, expected] : cases) EXPECT_EQ(clean_file_name(raw), expected) << raw;
  // Too long for a file name (255 bytes): cut at a letter's boundary, the extension kept.
  std::string long_name;
  for (int i = 0; i < 150; ++i) long_name += "ă";
  auto cut = clean_file_name(long_name + ".pdf");
  ASSERT_TRUE(cut);
  EXPECT_LE(cut->size(), 200u);
  EXPECT_TRUE(cut->ends_with("ă.pdf"));
  // Its numbered copies keep within the limit too, their number and extension whole.
  for (int n : {2, 10, 9999}) {
    const auto copy = numbered_name(*cut, n);
    EXPECT_LE(copy.size(), 200u) << n;
    EXPECT_TRUE(copy.ends_with(" (" + std::to_string(n) + ").pdf")) << copy;
    EXPECT_TRUE(copy.starts_with("ăăă")) << copy;
    EXPECT_TRUE(copy.substr(0, copy.rfind(" (")).ends_with("ă")) << copy;  // never half a letter
  }
  EXPECT_EQ(numbered_name("raport.pdf", 2), "raport (2).pdf");
}

// Every numbered copy keeps within the 200 bytes, whatever follows the name's last dot.
TEST(SavedFile, ANumberedCopyKeepsWithinTheLimitWhateverItsLastDotStarts) {
  const std::string b197(197, 'b'), b195(195, 'b'), x196(196, 'x');
  struct Case {
    const char* what;
    std::string name;
    int n;
    std::string expected;
  };
  const Case cases[] = {
      {"a tail of 198 bytes after the dot is no extension", "a." + b197, 2, "a." + std::string(194, 'b') + " (2)"},
      {"a tail of 196 bytes", "a." + b195, 2, "a." + std::string(194, 'b') + " (2)"},
      {"a tail just too long for an extension", x196 + ".abcdefghij", 2, x196 + " (2)"},
      {"the longest extension kept", x196 + ".abcdefghi", 2, std::string(186, 'x') + " (2).abcdefghi"},
      {"a long number", "a." + b197, 123456789, "a." + std::string(186, 'b') + " (123456789)"},
      {"no dot at all", std::string(200, 'z'), 2, std::string(196, 'z') + " (2)"},
      {"a short name", "a.b", 3, "a (3).b"},
      {"the first copy is the name itself", "a." + b197, 1, "a." + b197},
  };
  for (const auto& c : cases) {
    const auto copy = numbered_name(c.name, c.n);
    EXPECT_LE(copy.size(), 200u) << c.what;
    EXPECT_EQ(copy, c.expected) << c.what;
  }
  // A letter of two bytes where the cut falls is left out whole.
  const std::string letters = "a." + std::string(193, 'b') + "ăăă";
  EXPECT_EQ(numbered_name(letters, 2), "a." + std::string(193, 'b') + " (2)");
  // A name cleaned to the limit is numbered within it too.
  const auto cleaned = clean_file_name("a." + std::string(300, 'b'));
  ASSERT_TRUE(cleaned);
  EXPECT_LE(numbered_name(*cleaned, 2).size(), 200u);
}

// A run of blanks of any kind is one space: no run pushes the real extension
// out of sight behind a harmless-looking name.
TEST(SavedFile, ARunOfBlanksIsOneSpace) {
  const std::string blanks[] = {" ", "\u00A0", "\u1680", "\u2003", "\u200A", "\u202F", "\u205F", "\u3000", "\u2800"};
  for (const auto& blank : blanks) {
    std::string run;
    for (int i = 0; i < 40; ++i) run += blank;
    EXPECT_EQ(clean_file_name("factura.pdf" + run + ".exe"), "factura.pdf .exe") << blank;
    EXPECT_EQ(clean_file_name("Factura" + blank + "FCT.pdf"), "Factura FCT.pdf") << blank;
    EXPECT_EQ(clean_file_name(run + "raport.pdf" + run), "raport.pdf") << blank;
  }
  EXPECT_EQ(clean_file_name("a \u00A0\u200B\u3000\u2800 b.pdf"), "a b.pdf");
  EXPECT_EQ(opened_document_name("factura.pdf%E2%80%83%E2%80%83%E3%80%80.exe"), "factura.pdf .exe");
}

// A name the page did not clean: the program's rule removes what the client's
// does, and what Windows would refuse or take for a device.
TEST(SavedFile, ItsNameNeitherHidesItsKindNorIsOneWindowsRefuses) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
      // Shown as "raportfdp.html": the right-to-left override goes.
      {"raport\u202Elmth.pdf", "raportlmth.pdf"},
      {"Factura\u202Efdp.exe", "Facturafdp.exe"},
      {"a\u202Ab\u202Bc\u202Cd\u202De.pdf", "abcde.pdf"},
      {"\u2066x\u2067y\u2068z\u2069.pdf", "xyz.pdf"},
      {"a\u200Eb\u200Fc\u061Cd.pdf", "abcd.pdf"},
      {"linie\u2028noua\u2029.pdf", "linienoua.pdf"},
      {"zero\u200Blat\u200C\u200D\u2060\uFEFF.pdf", "zerolat.pdf"},
      {"\u202E\u200B", std::nullopt},
      {"\u200B.bashrc", "bashrc"},
      // Letters of every script stay.
      {"Fișă ăîâșț — 2026 №5 ✓ 📄.pdf", "Fișă ăîâșț — 2026 №5 ✓ 📄.pdf"},
      // What Windows refuses in a name becomes "_".
      {"Raport 12:30.pdf", "Raport 12_30.pdf"},
      {"a<b>c\"d|e?f*g.pdf", "a_b_c_d_e_f_g.pdf"},
      {"?.pdf", "_.pdf"},
      // Device names, with any extension or case: behind a "_".
      {"CON", "_CON"},
      {"con.pdf", "_con.pdf"},
      {"Nul.tar.gz", "_Nul.tar.gz"},
      {"PRN .txt", "_PRN .txt"},
      {"aux.", "_aux"},
      {"COM1.csv", "_COM1.csv"},
      {"lpt9", "_lpt9"},
      {"COM\u00B9.pdf", "_COM\u00B9.pdf"},
      {"CONIN$", "_CONIN$"},
      {"CON\u200B.pdf", "_CON.pdf"},
      // Names that only look like one.
      {"CONTRACT.pdf", "CONTRACT.pdf"},
      {"com10.pdf", "com10.pdf"},
      {"lpt.pdf", "lpt.pdf"},
      {"raport-con.pdf", "raport-con.pdf"},
      // Bytes that are no text.
      {"a\xff\xfe" "b.pdf", "ab.pdf"},
      {"a\xe2\x80.pdf", "a.pdf"},
      {"over\xc0\xaflong.pdf", "overlong.pdf"},
      {"\xed\xa0\x80x.pdf", "x.pdf"},
  };
  for (const auto& [raw, expected] : cases) EXPECT_EQ(clean_file_name(raw), expected) << raw;
  // The opener's names take the same rule after their percent-decoding.
  EXPECT_EQ(opened_document_name("raport%E2%80%AElmth.pdf"), "raportlmth.pdf");
  EXPECT_EQ(opened_document_name("CON.pdf"), "_CON.pdf");
  EXPECT_EQ(opened_document_name("a%3Ab%2Ac.pdf"), "a_b_c.pdf");
  // A device name too long to keep whole is still behind its "_".
  auto cut = clean_file_name("CON." + std::string(300, 'a'));
  ASSERT_TRUE(cut);
  EXPECT_LE(cut->size(), 200u);
  EXPECT_TRUE(cut->starts_with("_CON."));
}

std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) out += char(c);
  else if (c < 0x800) out += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
  else if (c < 0x10000) out += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
  else {
    out += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
            char(0x80 | (c & 0x3F))};
  }
  return out;
}

// Unicode's default-ignorable code points show as nothing: none stays in a
// name, on the link's path or the opener's; a look-alike dot is a dot.
TEST(SavedFile, ItsNameKeepsNoCharacterThatShowsAsNothing) {
  const std::pair<char32_t, char32_t> ignorable[] = {
      {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
      {0x180B, 0x180F}, {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
      {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3},
      {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
  };
  for (const auto& [first, last] : ignorable) {
    for (char32_t c = first; c <= last; ++c) {
      EXPECT_EQ(clean_file_name("fac" + utf8(c) + "tura.pdf"), "factura.pdf") << std::hex << unsigned(c);
      EXPECT_EQ(opened_document_name("fac" + utf8(c) + "tura.pdf"), "factura.pdf") << std::hex << unsigned(c);
    }
  }
  // Their neighbours are letters and signs a name keeps.
  for (char32_t kept : {0x00AC, 0x00AE, 0x034E, 0x0350, 0x115E, 0x1161, 0x180A, 0x2010, 0x2070, 0x3165, 0xFDFF,
                        0xFE10, 0xFFA1, 0xFFF9, 0x1D172, 0x1D17B}) {
    const std::string name = "a" + utf8(kept) + "b.pdf";
    EXPECT_EQ(clean_file_name(name), name) << std::hex << unsigned(kept);
  }
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
      {"raport\u034F\u3164\uFE0F.pdf", "raport.pdf"},
      {"Factura\xF0\x9D\x85\xB3.pdf", "Factura.pdf"},                    // U+1D173
      {"\xF3\xA0\x80\x81tag\xF3\xA0\x81\xBF.pdf", "tag.pdf"},              // tag characters
      {"con\u00AD.pdf", "_con.pdf"},
      {"a\u180Eb\u206A\u206F.pdf", "ab.pdf"},
      {"\u2060\u00AD", std::nullopt},
      // Look-alike dots.
      {"factura.pdf\u2024html", "factura.pdf.html"},
      {"factura\uFE52exe", "factura.exe"},
      {"factura\uFF0Epdf", "factura.pdf"},
      {"\u2024bashrc", "bashrc"},
      {"raport\uFF0E", "raport"},
      {"CON\u2024pdf", "_CON.pdf"},
  };
  for (const auto& [raw, expected] : cases) EXPECT_EQ(clean_file_name(raw), expected) << raw;
  EXPECT_EQ(opened_document_name("factura.pdf%E2%80%A4html"), "factura.pdf.html");
  EXPECT_EQ(opened_document_name("a%C2%ADb%E1%A0%8E.pdf"), "ab.pdf");
  EXPECT_TRUE(viewer_may_open(*clean_file_name("scan\uFF0Epdf")));
  EXPECT_FALSE(viewer_may_open(*clean_file_name("factura.pdf\u2024html")));
}

TEST(SavedFile, GoesToTheDownloadsFolderNeverTheHomeFolderItself) {
  auto dirs = [](std::string downloads) {
    BaseDirectories d;
    d.home = "/home/ana";
    d.downloads = std::move(downloads);
    return d;
  };
  const std::pair<std::string, std::filesystem::path> cases[] = {
      {"/home/ana/Descarcari", "/home/ana/Descarcari"},
      {"/mnt/date/descarcari", "/mnt/date/descarcari"},
      {"", "/home/ana/Downloads"},           // no user-dirs.dirs
      {"/home/ana", "/home/ana/Downloads"},  // XDG_DOWNLOAD_DIR="$HOME"
      {"/home/ana/", "/home/ana/Downloads"},
      {"/home/ana/./", "/home/ana/Downloads"},
      {"/", "/home/ana/Downloads"},
      {"Descarcari", "/home/ana/Downloads"},
  };
  for (const auto& [named, expected] : cases) EXPECT_EQ(downloads_folder(dirs(named)), expected) << named;
}

TEST(OpenedDocument, APageOpensOnlySoManyDocumentsInAMinuteAndHearsOfItOnce) {
  using namespace std::chrono_literals;
  DocumentOpenLimit limit(3, 60s);
  const auto t0 = DocumentOpenLimit::Clock::time_point{} + 1000s;
  struct Step {
    std::chrono::seconds at;
    bool allowed, told;
  };
  const Step steps[] = {
      {0s, true, false}, {1s, true, false}, {2s, true, false},
      {3s, false, true},    // the fourth within the minute: refused, and the user told
      {4s, false, false},   // refused again, told once already
      {59s, false, false},
      {60s, true, false},   // the first has left the minute
      {61s, true, false},
      {62s, true, false},
      {63s, false, true},   // a new burst, a minute after the last message
  };
  for (const auto& step : steps) {
    auto decision = limit.ask(t0 + step.at);
    EXPECT_EQ(decision.allowed, step.allowed) << step.at.count();
    EXPECT_EQ(decision.tell_user, step.told) << step.at.count();
  }
}

// WebKit drops a link's save that has not started when the next link follows:
// every save asked for is either started or known lost, none left unsaid.
TEST(SavedFile, ALinkSaveDroppedInABurstIsKnownLostOnceALaterOneStarts) {
  struct Step {
    const char* what;  // "ask", "start" or "leave" (a new page)
    const char* source;
    std::vector<std::string> lost;
  };
  const Step steps[] = {
      {"ask", "blob:http://localhost:1430/a", {}},
      {"start", "blob:http://localhost:1430/a", {}},
      // Four asked at once, WebKit starts only the last.
      {"ask", "blob:http://localhost:1430/b", {}},
      {"ask", "blob:http://localhost:1430/c", {}},
      {"ask", "blob:http://localhost:1430/d#Factura.pdf", {}},
      {"ask", "blob:http://localhost:1430/e", {}},
      {"start", "blob:http://localhost:1430/e", {"blob:http://localhost:1430/b", "blob:http://localhost:1430/c",
                                                 "blob:http://localhost:1430/d"}},
      // A document the page opens was never a link: it settles nothing.
      {"start", "blob:http://localhost:1430/opened", {}},
      // The same file asked twice, the first dropped: one is lost, one started.
      {"ask", "blob:http://localhost:1430/f", {}},
      {"ask", "blob:http://localhost:1430/f", {}},
      {"start", "blob:http://localhost:1430/f", {}},
      {"ask", "blob:http://localhost:1430/g", {}},
      {"start", "blob:http://localhost:1430/g#x", {"blob:http://localhost:1430/f"}},
      // The page goes with a save still asked for.
      {"ask", "blob:http://localhost:1430/h", {}},
      {"leave", "", {"blob:http://localhost:1430/h"}},
      {"leave", "", {}},
  };
  RequestedSaves saves;
  for (const auto& step : steps) {
    const std::string what = step.what;
    if (what == "ask") {
      saves.requested(step.source);
      continue;
    }
    EXPECT_EQ(what == "start" ? saves.started(step.source) : saves.forget(), step.lost) << what << " " << step.source;
  }
}

// Clicks on links to the page's files, as WebKit treats them: a click's save
// is pending until WebKit takes it up (`take_ms`), and a click meanwhile drops
// it without a word; a save taken up is heard of `signal_ms` later, in order.
// Every click ends saved or reported, address by address, for every mix.
TEST(SavedFile, EveryClickOfABurstEndsSavedOrReportedWhateverTheMix) {
  using namespace std::chrono_literals;
  using Clock = RequestedSaves::Clock;
  struct Mix {
    const char* name;
    int clicks;
    int every_ms;  // between two clicks
    int take_ms, signal_ms;
    std::function<std::string(int)> address;  // of the i-th click
    int pause_every = 0, pause_ms = 0;       // a longer gap after every n-th click
  };
  const auto one = [](int) { return std::string("blob:http://localhost:1430/a"); };
  const auto two = [](int i) {
    return std::string("blob:http://localhost:1430/") + ((i * 7 % 3 == 0 || i % 5 == 1) ? "a#A.pdf" : "b#B.pdf");
  };
  const auto each = [](int i) { return "blob:http://localhost:1430/" + std::to_string(i); };
  const Mix mixes[] = {
      {"40 clicks of one link at once", 40, 0, 5, 2, one},
      {"40 clicks of one link, slower than WebKit", 40, 10, 5, 2, one},
      {"40 clicks of one link, heard late", 40, 3, 2, 40, one},
      {"300 clicks over two links at once", 300, 0, 4, 10, two},
      {"300 clicks over two links, 1 ms apart, heard late", 300, 1, 4, 30, two},
      {"300 clicks over two links, 3 ms apart", 300, 3, 2, 5, two},
      {"300 clicks over two links, some taken up", 300, 5, 6, 1, two, 7, 3},
      {"300 clicks over two links, some taken up and heard late", 300, 1, 3, 25, two, 4, 5},
      {"40 clicks of one link, some taken up", 40, 0, 3, 8, one, 3, 4},
      {"200 links at once", 200, 0, 3, 3, each},
  };
  for (const auto& mix : mixes) {
    SCOPED_TRACE(mix.name);
    struct Event {
      int at_ms;
      bool start;
      std::string source;
    };
    std::vector<Event> events;
    for (int i = 0, at = 0; i < mix.clicks; ++i) {
      events.push_back({at, false, mix.address(i)});
      const int gap = mix.every_ms + (mix.pause_every && i % mix.pause_every == mix.pause_every - 1 ? mix.pause_ms : 0);
      const bool taken = i + 1 == mix.clicks || gap >= mix.take_ms;
      if (taken) events.push_back({at + mix.take_ms + mix.signal_ms, true, mix.address(i)});
      at += gap;
    }
    std::ranges::stable_sort(events, {}, &Event::at_ms);
    const auto t0 = Clock::time_point{} + 1000s;
    RequestedSaves saves;
    std::map<std::string, int> clicked, saved, reported;
    auto count_lost = [&](const std::vector<std::string>& lost) {
      for (const auto& source : lost) ++reported[source];
    };
    int last_ms = 0;
    for (const auto& event : events) {
      const auto at = t0 + std::chrono::milliseconds(event.at_ms);
      const std::string source(without_fragment(event.source));
      last_ms = event.at_ms;
      if (event.start) {
        ++saved[source];
        count_lost(saves.started(event.source, at));
      } else {
        ++clicked[source];
        saves.requested(event.source, at);
      }
    }
    const auto quiet = t0 + std::chrono::milliseconds(last_ms) + kRequestedSavesSettle;
    // Not yet quiet long enough: nothing is known lost.
    EXPECT_TRUE(saves.settle(quiet - 1ms).lost.empty());
    auto settled = saves.settle(quiet);
    count_lost(settled.lost);
    EXPECT_EQ(saves.settle_due(), std::nullopt);
    for (const auto& [source, count] : clicked) EXPECT_EQ(saved[source] + reported[source], count) << source;
  }
}

TEST(SavedFile, SavesStillAskedForAreLostOnceThePageWasQuietAWhile) {
  using namespace std::chrono_literals;
  const auto t0 = RequestedSaves::Clock::time_point{} + 1000s;
  RequestedSaves saves(3s);
  EXPECT_EQ(saves.settle_due(), std::nullopt);
  saves.requested("blob:http://localhost:1430/a", t0);
  saves.requested("blob:http://localhost:1430/a#x.pdf", t0 + 10ms);
  saves.requested("blob:http://localhost:1430/b", t0 + 20ms);
  EXPECT_EQ(saves.started("blob:http://localhost:1430/a", t0 + 1s), std::vector<std::string>{});
  // Every start puts the look off: WebKit is still taking saves up.
  EXPECT_EQ(saves.settle_due(), t0 + 4s);
  EXPECT_TRUE(saves.settle(t0 + 3500ms).lost.empty());
  auto settled = saves.settle(t0 + 4s);
  EXPECT_EQ(settled.lost, (std::vector<std::string>{"blob:http://localhost:1430/a", "blob:http://localhost:1430/b"}));
  EXPECT_EQ(settled.since, t0 + 10ms);
  EXPECT_TRUE(saves.settle(t0 + 10s).lost.empty());
}

TEST(SavedFile, SavesFoundLostLateAreToldUnlessTheirBurstWasAlready) {
  using namespace std::chrono_literals;
  const auto t0 = FailureNotice::Clock::time_point{} + 1000s;
  FailureNotice notice(500ms);
  EXPECT_TRUE(notice.tell(t0));                   // a burst's first failure
  EXPECT_FALSE(notice.tell_since(t0 - 1s, t0 + 3s));  // its rest, found three seconds later
  EXPECT_TRUE(notice.tell_since(t0 + 5s, t0 + 8s));   // a later burst none of whose failures was told
  EXPECT_FALSE(notice.tell(t0 + 8100ms));         // close after: the same burst
}

TEST(SavedFile, FailedSavesAreToldOncePerBurstAndEachLoneOneAlways) {
  using namespace std::chrono_literals;
  FailureNotice notice(500ms);
  const auto t0 = FailureNotice::Clock::time_point{} + 1000s;
  const std::pair<std::chrono::milliseconds, bool> steps[] = {
      {0ms, true},                                 // the first failure of a burst
      {60ms, false}, {120ms, false}, {600ms, false},  // the same burst, each close to the one before
      {1000ms, false},                             // still within 500 ms of the one before
      {1500ms, true},                              // a new burst after a quiet 500 ms
      {4000ms, true},                              // a lone failure later
  };
  for (const auto& [at, told] : steps) EXPECT_EQ(notice.tell(t0 + at), told) << at.count();
}

TEST(PathService, NamesTheFoldersThePagesAskFor) {
  BaseDirectories dirs;
  dirs.home = "/home/ana";
  dirs.data = "/home/ana/.local/share";
  dirs.config = "/home/ana/.config";
  const std::pair<nlohmann::json, std::optional<std::filesystem::path>> cases[] = {
      {"home", "/home/ana"},
      {21, "/home/ana"},
      {"appData", "/home/ana/.local/share/ro.lom.erp"},
      {14, "/home/ana/.local/share/ro.lom.erp"},
      {"appConfig", "/home/ana/.config/ro.lom.erp"},
      {"download", std::nullopt},  // no such folder on this machine
      {"nowhere", std::nullopt},
      {99, std::nullopt},
      {nullptr, std::nullopt},
  };
  for (const auto& [directory, expected] : cases) {
    EXPECT_EQ(resolve_base_directory(directory, dirs, "ro.lom.erp"), expected) << directory;
  }
}

TEST(PathService, JoinsAndTakesApartPathsLikeThePagesExpect) {
  AppContext context = build_context(SHELL_FIXTURE_ASSETS);
  auto service = make_path_service(context);
  struct Case {
    const char* command;
    nlohmann::json args;
    CommandResult expected;
  };
  const Case cases[] = {
      {"join", {{"paths", {"/home/ana", "Library", "WebKit", "ro.lom.erp"}}},
       nlohmann::ordered_json("/home/ana/Library/WebKit/ro.lom.erp")},
      {"join", {{"paths", {"a/", "./b", "../c"}}}, nlohmann::ordered_json("a/c")},
      {"join", {{"paths", {"a", 5}}}, command_error("command join missing required key paths")},
      {"normalize", {{"path", "/a//b/./c/../d/"}}, nlohmann::ordered_json("/a/b/d")},
      {"dirname", {{"path", "/a/b/raport.pdf"}}, nlohmann::ordered_json("/a/b")},
      {"extname", {{"path", "/a/b/raport.pdf"}}, nlohmann::ordered_json("pdf")},
      {"extname", {{"path", "/a/b/README"}}, command_error("Couldn't get the extension of the file")},
      {"basename", {{"path", "/a/b/raport.pdf"}}, nlohmann::ordered_json("raport.pdf")},
      {"basename", {{"path", "/a/b/raport.pdf"}, {"ext", ".pdf"}}, nlohmann::ordered_json("raport")},
      {"is_absolute", {{"path", "/a"}}, nlohmann::ordered_json(true)},
      {"is_absolute", {{"path", "a"}}, nlohmann::ordered_json(false)},
      {"resolve_directory", nlohmann::json::object(), command_error("command resolve_directory missing required key directory")},
      {"resolve_directory", {{"directory", "nowhere"}}, command_error("unknown path")},
  };
  for (const auto& c : cases) {
    std::optional<CommandResult> answer;
    ServiceCall call{c.command, c.args, [&](CommandResult result) { answer = std::move(result); }, {}, nullptr};
    ASSERT_TRUE(service->handle(call)) << c.command;
    ASSERT_TRUE(answer) << c.command;
    EXPECT_EQ(*answer, c.expected) << c.command << " " << c.args;
  }
  ServiceCall unknown{"set_title", nlohmann::json::object(), [](CommandResult) {}, {}, nullptr};
  EXPECT_FALSE(service->handle(unknown));
}

}  // namespace
}  // namespace lom::shell
