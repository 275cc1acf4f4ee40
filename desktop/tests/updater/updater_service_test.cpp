// The updater service end to end: a local HTTPS server with the tests' own certificate
// authority serves the manifest and the package, signed by Debian's minisign.
#include <chrono>
#include <cstdlib>
#include <future>
#include <map>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "recording_proxy.hpp"
#include "settings_updater_service.hpp"
#include "signing_fixtures.hpp"
#include "temp_folder.hpp"
#include "test_https_server.hpp"
#include "zip_fixtures.hpp"

namespace lom::updater {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Outcome {
  CommandResult result;
  std::vector<Json> events;
  std::vector<Json> channels;
};

Outcome call(shell::Service& service, const std::string& command, Json args = Json::object()) {
  auto answer = std::make_shared<std::promise<CommandResult>>();
  auto future = answer->get_future();
  auto outcome = std::make_shared<Outcome>();
  auto events_mutex = std::make_shared<std::mutex>();
  shell::ServiceCall service_call{
      command, std::move(args),
      [answer, caller = std::this_thread::get_id()](CommandResult result) {
        // The network and the install never run on the caller's (the window's) thread.
        EXPECT_NE(std::this_thread::get_id(), caller);
        answer->set_value(std::move(result));
      },
      [outcome, events_mutex](const Json& channel, const Json& message) {
        std::lock_guard lock(*events_mutex);
        outcome->channels.push_back(channel);
        outcome->events.push_back(message);
      }};
  EXPECT_TRUE(service.handle(service_call)) << command;
  if (future.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << command << " did not answer";
    return {command_error("no answer"), {}, {}};
  }
  std::lock_guard lock(*events_mutex);
  return {future.get(), outcome->events, outcome->channels};
}

EnvironmentLookup env(std::map<std::string, std::string> values) {
  return [values](const std::string& name) -> std::optional<std::string> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

const Json kChannel = {{"__CHANNEL__", 7}};

class UpdaterService : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pki_ = new test::TempFolder;
    authority_ = new test::TestAuthority(test::TestAuthority::make(pki_->path()));
    release_key_ = new test::MinisignKey(test::MinisignKey::make(pki_->path(), "release"));
    other_key_ = new test::MinisignKey(test::MinisignKey::make(pki_->path(), "other"));
    server_ = new test::TestHttpsServer(authority_->server_cert_file, authority_->server_key_file);
  }
  static void TearDownTestSuite() {
    delete server_;
    delete other_key_;
    delete release_key_;
    delete authority_;
    delete pki_;
  }

  void SetUp() override {
    program_dir_ = folder_.path() / "lom";
    fs::remove_all(program_dir_);  // a test that runs twice starts over, without the last install's record
    fs::create_directories(program_dir_);
    test::write_file(program_dir_ / "lom-desktop", "program 1.3.3");
    test::write_file(program_dir_ / "notes.txt", "old notes");
    package_ = test::make_zip({{"lom-desktop", test::native_program("program 1.3.4"), 0755}, {"notes.txt", std::string(300000, 'n')}});
    // Each test has its own paths on the shared server.
    prefix_ = "/" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }

  UpdaterSettings settings(std::string endpoint = "") const {
    UpdaterSettings s;
    s.endpoints = {endpoint.empty() ? server_->url(prefix_ + "/latest.json") : endpoint};
    s.pubkey = release_key_->pubkey_b64();
    s.current_version = "1.3.3";
    s.platform = {"linux-x86_64", "tar"};
    s.install = {program_dir_, "lom-desktop"};
    s.fetch.ca_file = authority_->ca_file;
    s.fetch.environment = env({});
    return s;
  }

  // Publishes a manifest and a package with the given signature.
  void publish(const std::string& version, const std::vector<std::uint8_t>& package, const std::string& signature,
               const std::string& platform_key = "linux-x86_64-tar", bool announce_length = true) {
    Json manifest = {{"version", version},
                     {"notes", "Remedieri şi îmbunătăţiri"},
                     {"pub_date", "2026-12-01T10:00:00Z"},
                     {"platforms", {{platform_key, {{"url", server_->url(package_path())}, {"signature", signature}}}}}};
    server_->set_route(prefix_ + "/latest.json", manifest.dump());
    server_->set_route(package_path(), test::TestHttpsServer::Route{package, announce_length});
  }
  void publish_signed(const std::string& version, const std::string& platform_key = "linux-x86_64-tar",
                      bool announce_length = true) {
    publish(version, package_, release_key_->sign_b64(package_), platform_key, announce_length);
  }
  std::string package_path() const { return prefix_ + "/lom_1.3.4.zip"; }
  std::string program() const {
    auto bytes = test::read_file(program_dir_ / "lom-desktop");
    return {bytes.begin(), bytes.end()};
  }
  std::uint32_t check_rid(shell::Service& service) {
    auto checked = call(service, "check");
    EXPECT_TRUE(checked.result) << checked.result.error();
    if (!checked.result || !checked.result->is_object()) return 0;
    return (*checked.result)["rid"].get<std::uint32_t>();
  }
  void expect_old_program_whole() const {
    EXPECT_EQ(program(), "program 1.3.3");
    auto notes = test::read_file(program_dir_ / "notes.txt");
    EXPECT_EQ(std::string(notes.begin(), notes.end()), "old notes");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path())) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"lom"});
  }

  static inline test::TempFolder* pki_ = nullptr;
  static inline test::TestAuthority* authority_ = nullptr;
  static inline test::MinisignKey* release_key_ = nullptr;
  static inline test::MinisignKey* other_key_ = nullptr;
  static inline test::TestHttpsServer* server_ = nullptr;

  test::TempFolder folder_;
  fs::path program_dir_;
  std::vector<std::uint8_t> package_;
  std::string prefix_;
};

TEST_F(UpdaterService, NoUpdateWhenTheManifestVersionIsNotGreater) {
  auto service = make_updater_service(settings());
  for (const char* version : {"1.3.3", "1.3.2", "1.3.3+rebuild.2", "1.3.3-rc.1", "v1.3.3"}) {
    publish_signed(version);
    auto checked = call(*service, "check");
    ASSERT_TRUE(checked.result) << version << ": " << checked.result.error();
    EXPECT_TRUE(checked.result->is_null()) << version;
  }
  EXPECT_EQ(server_->hits(package_path()), 0);
}

TEST_F(UpdaterService, AGreaterPatchVersionIsOfferedWithItsNotesAndDate) {
  publish_signed("1.3.4");
  auto service = make_updater_service(settings());
  auto checked = call(*service, "check");
  ASSERT_TRUE(checked.result) << checked.result.error();
  const auto& update = *checked.result;
  ASSERT_TRUE(update.is_object());
  EXPECT_TRUE(update["rid"].is_number_unsigned());
  EXPECT_EQ(update["currentVersion"], "1.3.3");
  EXPECT_EQ(update["version"], "1.3.4");
  EXPECT_EQ(update["date"], "2026-12-01T10:00:00Z");
  EXPECT_EQ(update["body"], "Remedieri şi îmbunătăţiri");
  EXPECT_EQ(update["notes"], "Remedieri şi îmbunătăţiri");
  EXPECT_EQ(update["rawJson"]["version"], "1.3.4");
  EXPECT_EQ(server_->hits(package_path()), 0) << "checking downloads nothing";
  EXPECT_EQ(program(), "program 1.3.3");
}

TEST_F(UpdaterService, AManifestWithoutThisPlatformFailsTheCheckNamingTheKeys) {
  publish_signed("1.3.4", "windows-x86_64");
  auto service = make_updater_service(settings());
  auto checked = call(*service, "check");
  ASSERT_FALSE(checked.result);
  EXPECT_EQ(checked.result.error(),
            "None of the fallback platforms `[\"linux-x86_64\", \"linux-x86_64-tar\"]` were found in the response "
            "`platforms` object");

  auto no_kind = settings();
  no_kind.platform = {"linux-x86_64", std::nullopt};
  checked = call(*make_updater_service(no_kind), "check");
  ASSERT_FALSE(checked.result);
  EXPECT_EQ(checked.result.error(), "the platform `linux-x86_64` was not found in the response `platforms` object");
  EXPECT_EQ(server_->hits(package_path()), 0);
}

TEST_F(UpdaterService, AnEndpointWithoutHttpsIsRefused) {
  publish_signed("1.3.4");
  for (std::string endpoint : {"http://127.0.0.1:" + std::to_string(server_->port()) + prefix_ + "/latest.json",
                               std::string("ftp://127.0.0.1/latest.json"), std::string("127.0.0.1/latest.json")}) {
    auto checked = call(*make_updater_service(settings(endpoint)), "check");
    ASSERT_FALSE(checked.result) << endpoint;
    EXPECT_EQ(checked.result.error(), "The configured updater endpoint must use a secure protocol like `https`.");
  }
  EXPECT_EQ(server_->hits(prefix_ + "/latest.json"), 0);
}

TEST_F(UpdaterService, AFailedCheckSaysWhy) {
  server_->set_route(prefix_ + "/bad.json", "<html>not a manifest</html>");
  struct Case {
    std::string endpoint, error;
  };
  const Case cases[] = {
      {server_->url(prefix_ + "/missing.json"),
       "the server answered HTTP status 404 for `" + server_->url(prefix_ + "/missing.json") + "`"},
      {server_->url(prefix_ + "/bad.json"), "Could not fetch a valid release JSON from the remote: the response is not JSON"},
      {"https://127.0.0.1:1/latest.json", "could not fetch `https://127.0.0.1:1/latest.json`: "},
  };
  for (const auto& c : cases) {
    auto checked = call(*make_updater_service(settings(c.endpoint)), "check");
    ASSERT_FALSE(checked.result) << c.endpoint;
    EXPECT_TRUE(checked.result.error().starts_with(c.error)) << checked.result.error();
  }
}

TEST_F(UpdaterService, TheNextEndpointIsTriedWhenOneFails) {
  publish_signed("1.3.4");
  auto two = settings();
  two.endpoints = {server_->url(prefix_ + "/missing.json"), server_->url(prefix_ + "/latest.json")};
  auto checked = call(*make_updater_service(two), "check");
  ASSERT_TRUE(checked.result) << checked.result.error();
  EXPECT_EQ((*checked.result)["version"], "1.3.4");
}

TEST_F(UpdaterService, APackageUrlWithoutHttpsIsNotDownloaded) {
  Json manifest = {{"version", "1.3.4"},
                   {"platforms",
                    {{"linux-x86_64", {{"url", "http://127.0.0.1:" + std::to_string(server_->port()) + package_path()},
                                       {"signature", release_key_->sign_b64(package_)}}}}}};
  server_->set_route(prefix_ + "/latest.json", manifest.dump());
  auto service = make_updater_service(settings());
  auto rid = check_rid(*service);
  auto outcome = call(*service, "download_and_install", {{"onEvent", kChannel}, {"rid", rid}});
  ASSERT_FALSE(outcome.result);
  EXPECT_EQ(outcome.result.error(), "The update package URL must use a secure protocol like `https`.");
  EXPECT_TRUE(outcome.events.empty());
  expect_old_program_whole();
}

// A package's address may carry a signature or a token in its query: the error the page
// shows and the log name its host and path only, also when the URL policy refuses it.
TEST_F(UpdaterService, AFailedDownloadNamesOnlyTheHostAndPathOfItsAddress) {
  const std::string host = "127.0.0.1:" + std::to_string(server_->port());
  struct Case {
    std::string url, error, logged;
  };
  const Case cases[] = {
      {"https://" + host + prefix_ + "/missing.zip?X-Amz-Signature=abc123&token=s3cret#part",
       "the update could not be downloaded: the server answered HTTP status 404 for `https://" + host + prefix_ +
           "/missing.zip`",
       "download: version 1.3.4 started from `https://" + host + prefix_ + "/missing.zip`\nupdater: " +
           "download: version 1.3.4 failed: the server answered HTTP status 404 for `https://" + host + prefix_ +
           "/missing.zip`"},
      {"https://user:s3cret@" + host + prefix_ + "/missing.zip?token=s3cret",
       "the update could not be downloaded: the server answered HTTP status 404 for `https://" + host + prefix_ +
           "/missing.zip`",
       "download: version 1.3.4 started from `https://" + host + prefix_ + "/missing.zip`\nupdater: " +
           "download: version 1.3.4 failed: the server answered HTTP status 404 for `https://" + host + prefix_ +
           "/missing.zip`"},
      {"http://" + host + prefix_ + "/lom.zip?token=s3cret", "The update package URL must use a secure protocol like `https`.",
       "download: version 1.3.4 refused, `http://" + host + prefix_ +
           "/lom.zip`: The update package URL must use a secure protocol like `https`."},
      {"https://" + host + "/desktop/../lom.zip?token=s3cret", "The update package URL must not hold `.` or `..` path segments.",
       "download: version 1.3.4 refused, `https://" + host +
           "/lom.zip`: The update package URL must not hold `.` or `..` path segments."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    Json manifest = {{"version", "1.3.4"},
                     {"platforms", {{"linux-x86_64", {{"url", c.url}, {"signature", release_key_->sign_b64(package_)}}}}}};
    server_->set_route(prefix_ + "/latest.json", manifest.dump());
    auto service = make_updater_service(settings());
    auto rid = check_rid(*service);
    ::testing::internal::CaptureStderr();
    auto outcome = call(*service, "download_and_install", {{"onEvent", kChannel}, {"rid", rid}});
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(outcome.result);
    EXPECT_EQ(outcome.result.error(), c.error);
    EXPECT_EQ(log, "updater: " + c.logged + "\n");
    expect_old_program_whole();
  }
}

TEST(UrlForLog, ShowsTheSchemeHostPortAndPathOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://example.test/desktop/lom.zip", "https://example.test/desktop/lom.zip"},
      {"https://example.test/desktop/lom.zip?X-Amz-Signature=abc&token=t#frag", "https://example.test/desktop/lom.zip"},
      {"https://name:password@example.test:8443/lom.zip?a=b", "https://example.test:8443/lom.zip"},
      {"HTTPS://EXAMPLE.test", "https://EXAMPLE.test/"},
      {"not a url ?token=t", "(an address that cannot be read)"},
  };
  for (const auto& [url, shown] : cases) EXPECT_EQ(url_for_log(url), shown) << url;
}

TEST_F(UpdaterService, APackageUrlWithDotSegmentsIsNotDownloaded) {
  const std::string base = "https://127.0.0.1:" + std::to_string(server_->port());
  for (const std::string& path : {"/desktop/.." + package_path(), "/desktop/%2e%2e" + package_path(),
                                 "/desktop/.%2E" + package_path(), "/desktop/%2E%2e" + package_path(),
                                 "/." + package_path(), "/desktop/..%2f.." + package_path()}) {
    Json manifest = {{"version", "1.3.4"},
                     {"platforms", {{"linux-x86_64", {{"url", base + path}, {"signature", release_key_->sign_b64(package_)}}}}}};
    server_->set_route(prefix_ + "/latest.json", manifest.dump());
    server_->set_route(package_path(), test::TestHttpsServer::Route{package_});
    auto service = make_updater_service(settings());
    auto rid = check_rid(*service);
    auto outcome = call(*service, "download_and_install", {{"onEvent", kChannel}, {"rid", rid}});
    ASSERT_FALSE(outcome.result) << path;
    EXPECT_EQ(outcome.result.error(), "The update package URL must not hold `.` or `..` path segments.");
    EXPECT_TRUE(outcome.events.empty());
    EXPECT_EQ(server_->hits(package_path()), 0) << path;
    expect_old_program_whole();
  }
  // Dots inside a segment's name, or in the query, are not segments of their own.
  for (const char* url : {"https://example.test/desktop/lom_1.3.4.zip", "https://example.test/v1.../..lom.zip",
                          "https://example.test/desktop/lom.zip?from=../old"}) {
    EXPECT_FALSE(has_dot_segments(url)) << url;
  }
}

TEST_F(UpdaterService, AManifestOverOneMebibyteIsRefusedWhileItArrives) {
  Json manifest = {{"version", "1.3.4"},
                   {"notes", std::string(2 * 1024 * 1024, 'n')},
                   {"platforms", {{"linux-x86_64", {{"url", server_->url(package_path())}, {"signature", "c2ln"}}}}}};
  const std::string body = manifest.dump();
  for (bool announce_length : {true, false}) {
    server_->set_route(prefix_ + "/latest.json",
                       test::TestHttpsServer::Route{std::vector<std::uint8_t>(body.begin(), body.end()), announce_length});
    auto checked = call(*make_updater_service(settings()), "check");
    ASSERT_FALSE(checked.result);
    EXPECT_EQ(checked.result.error(),
              "the answer of `" + server_->url(prefix_ + "/latest.json") + "` is larger than 1 MiB, so it was not read");
  }
}

TEST_F(UpdaterService, ThePageGetsOnlySoMuchOfTheManifest) {
  const std::string notes = std::string(900 * 1024, 'n');
  Json manifest = {{"version", "1.3.4"},
                   {"notes", notes},
                   {"pub_date", std::string(100, '2')},
                   {"platforms", {{"linux-x86_64", {{"url", server_->url(package_path())}, {"signature", "c2ln"}}}}}};
  server_->set_route(prefix_ + "/latest.json", manifest.dump());
  auto checked = call(*make_updater_service(settings()), "check");
  ASSERT_TRUE(checked.result) << checked.result.error();
  const auto& update = *checked.result;
  const std::string cut = update["notes"].get<std::string>();
  EXPECT_EQ(cut.size(), kMaxPageNotesBytes);
  EXPECT_TRUE(cut == notes.substr(0, kMaxPageNotesBytes - 3) + "…");
  EXPECT_TRUE(update["body"] == cut);
  EXPECT_FALSE(update.contains("date")) << "not a date";
  EXPECT_TRUE(update["rawJson"]["notes"] == cut);
  EXPECT_FALSE(update["rawJson"].contains("pub_date"));
  EXPECT_EQ(update["rawJson"]["platforms"]["linux-x86_64"]["signature"], "c2ln");

  // Whatever else the manifest holds, the page's copy of it stays small.
  manifest["pub_date"] = "2026-12-01T10:00:00Z";
  manifest["extra"] = std::string(100 * 1024, 'x');
  server_->set_route(prefix_ + "/latest.json", manifest.dump());
  checked = call(*make_updater_service(settings()), "check");
  ASSERT_TRUE(checked.result) << checked.result.error();
  EXPECT_EQ((*checked.result)["date"], "2026-12-01T10:00:00Z");
  EXPECT_LE(checked.result->dump().size(), kMaxPageNotesBytes * 2 + kMaxPageRawBytes);
  const auto& raw = (*checked.result)["rawJson"];
  EXPECT_EQ(raw.size(), 3u) << "only what the page shows";
  EXPECT_EQ(raw["version"], "1.3.4");
  EXPECT_TRUE(raw["notes"] == cut);
  EXPECT_EQ(raw["pub_date"], "2026-12-01T10:00:00Z");
}

TEST_F(UpdaterService, AServerThatTheCertificateStoreDoesNotTrustIsRefused) {
  publish_signed("1.3.4");
  // The system's store knows nothing of the tests' authority.
  auto system_store = settings();
  system_store.fetch.ca_file.reset();
  auto checked = call(*make_updater_service(system_store), "check");
  ASSERT_FALSE(checked.result);
  EXPECT_NE(checked.result.error().find("could not fetch"), std::string::npos) << checked.result.error();

  // A server whose certificate comes from another authority.
  test::TestHttpsServer stranger(authority_->stranger_cert_file, authority_->stranger_key_file);
  stranger.set_route("/latest.json", "{}");
  checked = call(*make_updater_service(settings(stranger.url("/latest.json"))), "check");
  ASSERT_FALSE(checked.result);
  EXPECT_NE(checked.result.error().find("could not fetch"), std::string::npos) << checked.result.error();
}

TEST_F(UpdaterService, DownloadAndInstallReportsProgressInOrderThenReplacesTheProgram) {
  for (bool announce_length : {true, false}) {
    SetUp();
    publish_signed("1.3.4", "linux-x86_64", announce_length);
    auto service = make_updater_service(settings());
    auto rid = check_rid(*service);
    auto installed = call(*service, "download_and_install", {{"onEvent", kChannel}, {"rid", rid}});
    ASSERT_TRUE(installed.result) << installed.result.error();
    EXPECT_TRUE(installed.result->is_null());

    const auto& events = installed.events;
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front()["event"], "Started");
    if (announce_length) {
      EXPECT_EQ(events.front()["data"]["contentLength"], package_.size());
    } else {
      EXPECT_TRUE(events.front()["data"]["contentLength"].is_null());
    }
    std::size_t received = 0;
    for (std::size_t i = 1; i + 1 < events.size(); ++i) {
      EXPECT_EQ(events[i]["event"], "Progress");
      received += events[i]["data"]["chunkLength"].get<std::size_t>();
    }
    EXPECT_GT(events.size(), 3u) << "a 300 kB package arrives in more than one chunk";
    EXPECT_EQ(received, package_.size());
    EXPECT_EQ(events.back(), (Json{{"event", "Finished"}}));
    for (const auto& channel : installed.channels) EXPECT_EQ(channel, kChannel);
    EXPECT_EQ(program(), test::native_program("program 1.3.4"));
  }
}

TEST_F(UpdaterService, DownloadThenInstallUsesTheDownloadedBytesOnce) {
  // By both handles, or by the update's handle alone as the shell's updater script sends it.
  for (bool by_update : {false, true}) {
    SetUp();
    publish_signed("1.3.4");
    auto service = make_updater_service(settings());
    auto rid = check_rid(*service);
    if (by_update) {
      auto early = call(*service, "install", {{"rid", rid}});
      ASSERT_FALSE(early.result);
      EXPECT_EQ(early.result.error(), "the update " + std::to_string(rid) + " has not been downloaded");
    }
    auto downloaded = call(*service, "download", {{"onEvent", kChannel}, {"rid", rid}});
    ASSERT_TRUE(downloaded.result) << downloaded.result.error();
    ASSERT_TRUE(downloaded.result->is_number_unsigned());
    EXPECT_EQ(program(), "program 1.3.3") << "downloading installs nothing";

    Json install_args = by_update ? Json{{"rid", rid}} : Json{{"updateRid", rid}, {"bytesRid", *downloaded.result}};
    auto installed = call(*service, "install", install_args);
    ASSERT_TRUE(installed.result) << installed.result.error();
    EXPECT_TRUE(installed.result->is_null());
    EXPECT_EQ(program(), test::native_program("program 1.3.4"));

    auto again = call(*service, "install", install_args);
    ASSERT_FALSE(again.result);
    EXPECT_TRUE(again.result.error().ends_with(by_update ? "has not been downloaded" : "is not known"))
        << again.result.error();
  }
}

TEST_F(UpdaterService, APackageThatDoesNotVerifyInstallsNothing) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> served;
    std::string signature;
    const char* reason;
  };
  auto tampered = package_;
  tampered[tampered.size() / 2] ^= 1;
  const Case cases[] = {
      {"tampered package", tampered, release_key_->sign_b64(package_), "does not match its signature"},
      {"signed by another key", package_, other_key_->sign_b64(package_), "signed with another key"},
      {"legacy signature of another file", package_, release_key_->sign_b64(tampered, true),
       "does not match its signature"},
  };
  for (const auto& c : cases) {
    publish("1.3.4", c.served, c.signature);
    auto service = make_updater_service(settings());
    auto rid = check_rid(*service);
    for (const char* command : {"download_and_install", "download"}) {
      auto outcome = call(*service, command, {{"onEvent", kChannel}, {"rid", rid}});
      ASSERT_FALSE(outcome.result) << c.what;
      EXPECT_TRUE(outcome.result.error().starts_with("the update was refused, its signature does not verify"))
          << outcome.result.error();
      EXPECT_NE(outcome.result.error().find(c.reason), std::string::npos) << outcome.result.error();
      expect_old_program_whole();
    }
  }
}

TEST_F(UpdaterService, ASignedPackageThatBreaksWhileUnpackingLeavesTheOldProgramWhole) {
  auto broken = test::make_zip({{"lom-desktop", test::native_program("program 1.3.4"), 0755}, {"notes.txt", "NEWNOTES cut short"}});
  test::damage_content(broken, "NEWNOTES");
  publish("1.3.4", broken, release_key_->sign_b64(broken));
  auto service = make_updater_service(settings());
  auto rid = check_rid(*service);
  auto outcome = call(*service, "download_and_install", {{"onEvent", kChannel}, {"rid", rid}});
  ASSERT_FALSE(outcome.result);
  EXPECT_TRUE(outcome.result.error().starts_with("the update could not be installed")) << outcome.result.error();
  expect_old_program_whole();
}

// The manifest names one version and the package's program says it is another (a package
// of the wrong release): refused with why, which the update page shows under "Detalii", and
// logged; the old program stays.
TEST_F(UpdaterService, APackageWhoseProgramIsAnotherVersionThanTheManifestsIsRefused) {
  publish_signed("1.3.5");
  auto service = make_updater_service(settings());
  auto rid = check_rid(*service);
  ::testing::internal::CaptureStderr();
  auto outcome = call(*service, "download_and_install", {{"onEvent", kChannel}, {"rid", rid}});
  const auto logged = ::testing::internal::GetCapturedStderr();
  ASSERT_FALSE(outcome.result);
  const std::string why = "the update package's program `lom-desktop` does not start on this computer (it is "
                          "version " + std::string(test::kPackageVersion) + ", not 1.3.5), nothing was changed";
  EXPECT_EQ(outcome.result.error(), "the update could not be installed: " + why);
  EXPECT_NE(logged.find("updater: install: refused: " + why + "\n"), std::string::npos) << logged;
  expect_old_program_whole();
}

TEST_F(UpdaterService, TheProxyFromTheEnvironmentCarriesTheConnection) {
  publish_signed("1.3.4");
  test::RecordingProxy proxy;
  const std::string connect = "CONNECT 127.0.0.1:" + std::to_string(server_->port()) + " HTTP/1.1";

  auto proxied = settings();
  proxied.fetch.environment = env({{"HTTPS_PROXY", proxy.url()}, {"https_proxy", "http://127.0.0.1:1"}});
  auto service = make_updater_service(proxied);
  auto rid = check_rid(*service);
  auto installed = call(*service, "download_and_install", {{"onEvent", kChannel}, {"rid", rid}});
  ASSERT_TRUE(installed.result) << installed.result.error();
  EXPECT_EQ(proxy.requests(), (std::vector<std::string>{connect, connect}));

  auto all = settings();
  all.fetch.environment = env({{"ALL_PROXY", proxy.url()}, {"HTTP_PROXY", "http://127.0.0.1:1"}});
  check_rid(*make_updater_service(all));
  EXPECT_EQ(proxy.requests().size(), 3u);

  auto bypassed = settings();
  bypassed.fetch.environment = env({{"HTTPS_PROXY", proxy.url()}, {"NO_PROXY", "localhost,127.0.0.1"}});
  check_rid(*make_updater_service(bypassed));
  EXPECT_EQ(proxy.requests().size(), 3u) << "NO_PROXY goes direct";
}

// Sets (or, with none, clears) one variable of the process environment for a scope.
class EnvironmentOverride {
 public:
  EnvironmentOverride(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    if (value) {
      setenv(name_.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ~EnvironmentOverride() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

TEST_F(UpdaterService, TheProcessEnvironmentIsReadUpperCaseFirst) {
  publish_signed("1.3.4");
  test::RecordingProxy proxy;
  auto process = settings();
  process.fetch.environment = process_environment();
  CommandResult result;
  {
    EnvironmentOverride upper("HTTPS_PROXY", proxy.url()), lower("https_proxy", "http://127.0.0.1:1"),
        no_upper("NO_PROXY", std::nullopt), no_lower("no_proxy", std::nullopt);
    result = call(*make_updater_service(process), "check").result;
  }
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(proxy.requests().size(), 1u);
}

TEST_F(UpdaterService, BadCallsGetAClearError) {
  auto service = make_updater_service(settings());
  EXPECT_EQ(service->name(), "updater");
  shell::ServiceCall unknown{"uninstall", Json::object(), [](CommandResult) {}, {}};
  EXPECT_FALSE(service->handle(unknown));

  struct Case {
    const char* command;
    Json args;
    std::string error;
  };
  const Case cases[] = {
      {"download", {{"rid", 1}}, "command download missing required key onEvent"},
      {"download", {{"onEvent", kChannel}}, "command download missing required key rid"},
      {"download_and_install", {{"onEvent", kChannel}, {"rid", "one"}},
       "invalid args `rid` for command `download_and_install`: expected a resource id"},
      {"download", {{"onEvent", kChannel}, {"rid", 999}}, "the update handle 999 is not known"},
      {"install", {{"updateRid", 999}, {"bytesRid", 998}}, "the update handle 999 is not known"},
      {"install", {{"bytesRid", 998}}, "command install missing required key updateRid"},
      {"install", Json::object(), "command install missing required key rid"},
  };
  for (const auto& c : cases) {
    auto outcome = call(*service, c.command, c.args);
    ASSERT_FALSE(outcome.result) << c.command;
    EXPECT_EQ(outcome.result.error(), c.error);
  }
}

}  // namespace
}  // namespace lom::updater
