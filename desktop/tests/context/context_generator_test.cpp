// The context generator stops the build with a clear message on bad inputs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "context_fixture.hpp"

namespace lom {
namespace {

namespace fs = std::filesystem;
using testing::read_text_file;

class ContextGenerator : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lom-context-gen-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    config_ = nlohmann::ordered_json::parse(read_text_file(desktop() + "/context/config.json"));
    capability_ =
        nlohmann::ordered_json::parse(read_text_file(desktop() + "/context/capabilities/main-window.json"));
    write(dir_ / "updater.pub", read_text_file(LOM_TEST_PUBKEY_FILE));
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  static std::string desktop() { return LOM_DESKTOP_DIR; }
  static void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  // Runs the generator over the edited configuration; answers its exit status.
  int run(bool with_endpoint = true, const std::string& endpoint = "https://updates.example/desktop/latest.json",
          const std::string& dev_server = "OFF") {
    write(dir_ / "config.json", config_.dump(2));
    write(dir_ / "capability.json", capability_.dump(2));
    std::string command = std::string("'") + LOM_CONTEXT_GEN + "' --config '" + (dir_ / "config.json").string() +
                          "' --base-dir '" + desktop() + "' --pubkey-file '" + (dir_ / "updater.pub").string() + "'";
    if (with_endpoint) command += " --set 'LOM_UPDATE_ENDPOINT=" + endpoint + "'";
    if (!dev_server.empty()) command += " --set 'LOM_DEV_SERVER=" + dev_server + "'";
    for (const auto& entry : fs::directory_iterator(desktop() + "/context/permissions")) {
      command += " --manifest '" + entry.path().string() + "'";
    }
    command += " --capability '" + (dir_ / "capability.json").string() + "'";
    command += " --out-source '" + (dir_ / "out.cpp").string() + "' --out-identity '" + (dir_ / "id.h").string() +
               "' 2>'" + (dir_ / "stderr").string() + "'";
    return std::system(command.c_str());
  }
  std::string errors() const { return read_text_file((dir_ / "stderr").string()); }

  fs::path dir_;
  nlohmann::ordered_json config_;
  nlohmann::ordered_json capability_;
};

TEST_F(ContextGenerator, WritesTheEndpointOfTheBuildSetting) {
  ASSERT_EQ(run(), 0) << errors();
  EXPECT_NE(read_text_file((dir_ / "out.cpp").string()).find("https://updates.example/desktop/latest.json"),
            std::string::npos);
  EXPECT_NE(read_text_file((dir_ / "id.h").string()).find("#define LOM_VERSION_NUMBERS 1,3,3,0"), std::string::npos);
}

TEST_F(ContextGenerator, GrantsTheDevelopmentOriginOnlyInABuildMadeForIt) {
  for (const char* option : {"OFF", "0", "ON", "1"}) {
    ASSERT_EQ(run(true, "https://updates.example/desktop/latest.json", option), 0) << errors();
    // The pattern as the capability writes it (the configuration's dev_url ends in "/").
    const bool granted =
        read_text_file((dir_ / "out.cpp").string()).find("\"http://localhost:3000\"") != std::string::npos;
    EXPECT_EQ(granted, option == std::string("ON") || option == std::string("1")) << option;
  }
  // The option must be given, as every build setting must.
  EXPECT_NE(run(true, "https://updates.example/desktop/latest.json", ""), 0);
  EXPECT_NE(errors().find("LOM_DEV_SERVER"), std::string::npos) << errors();
}

TEST_F(ContextGenerator, RefusesAMisspelledKey) {
  config_["prodct_name"] = "LOM";
  EXPECT_NE(run(), 0);
  EXPECT_NE(errors().find("unknown key \"prodct_name\""), std::string::npos) << errors();
}

TEST_F(ContextGenerator, RefusesAMissingBuildSetting) {
  EXPECT_NE(run(false), 0);
  EXPECT_NE(errors().find("LOM_UPDATE_ENDPOINT"), std::string::npos) << errors();
}

TEST_F(ContextGenerator, RefusesAnEndpointThatIsNoUrl) {
  EXPECT_NE(run(true, "app.lom.ro/desktop/latest.json"), 0);
  EXPECT_NE(errors().find("is not an absolute URL"), std::string::npos) << errors();
}

TEST_F(ContextGenerator, RefusesAKeyFileThatIsNoMinisignPublicKey) {
  write(dir_ / "updater.pub", "untrusted comment: minisign encrypted secret key\nRWRTY0Iy\n");
  EXPECT_NE(run(), 0);
  EXPECT_NE(errors().find("updater.pub"), std::string::npos) << errors();
}

TEST_F(ContextGenerator, RefusesAVersionTheWindowsVersionBlockCannotHold) {
  config_["version"] = "1.3.70000";
  EXPECT_NE(run(), 0);
  EXPECT_NE(errors().find("1.3.70000"), std::string::npos) << errors();
}

TEST_F(ContextGenerator, RefusesAGrantOfAPermissionNoManifestDefines) {
  capability_["permissions"].push_back("updater:allow-rollback");
  EXPECT_NE(run(), 0);
  EXPECT_NE(errors().find("updater:allow-rollback"), std::string::npos) << errors();
}

TEST_F(ContextGenerator, RefusesARemoteOriginThatIsNoUrl) {
  capability_["remote"]["urls"].push_back("localhost:1430");
  EXPECT_NE(run(), 0);
  EXPECT_NE(errors().find("localhost:1430"), std::string::npos) << errors();
}

}  // namespace
}  // namespace lom
