// The bridge's checks without a window: which page may call what, and the
// loopback origins while another process may hold the local server's port.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "app_context.hpp"
#include "shell/bridge_router.hpp"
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
  EXPECT_EQ(numbered_name(*cut, 9999).size(), cut->size() + 7);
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
