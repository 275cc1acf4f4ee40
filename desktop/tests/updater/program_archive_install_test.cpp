#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "package_installer.hpp"
#include "temp_folder.hpp"
#include "zip_fixtures.hpp"

namespace lom::updater {
namespace {

namespace fs = std::filesystem;
using test::ZipItem;

// Every file below a folder with its content (links as "-> target").
std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    auto relative = it->path().lexically_relative(root).string();
    if (it->is_symlink()) {
      files[relative] = "-> " + fs::read_symlink(it->path()).string();
    } else if (it->is_regular_file()) {
      auto bytes = test::read_file(it->path());
      files[relative] = std::string(bytes.begin(), bytes.end());
    }
  }
  return files;
}

class ProgramArchiveInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    program_dir_ = folder_.path() / "lom";
    fs::create_directories(program_dir_ / "resources");
    test::write_file(program_dir_ / "lom-desktop", "old program");
    test::write_file(program_dir_ / "resources" / "app.txt", "old resources");
    test::write_file(program_dir_ / "old-only.txt", "only in the old version");
    old_files_ = snapshot(program_dir_);
  }
  InstallTarget target() const { return InstallTarget{program_dir_, "lom-desktop"}; }
  // Nothing but the program's folder is left beside it.
  void expect_no_leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path())) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"lom"});
  }
  void expect_old_files_whole() const {
    EXPECT_EQ(snapshot(program_dir_), old_files_);
    expect_no_leftovers();
  }

  test::TempFolder folder_;
  fs::path program_dir_;
  std::map<std::string, std::string> old_files_;
};

TEST_F(ProgramArchiveInstall, AZipPackageReplacesTheProgramsFiles) {
  auto zip = test::make_zip({
      {"lom-desktop", "new program", 0755},
      {"resources/", "", 0755},
      {"resources/app.txt", "new resources"},
      {"lib/libsound.so.1", "library"},
      {"lib/libsound.so", "libsound.so.1", 0777, true},
  });
  auto installed = install_package(zip, {"linux-x86_64", "tar"}, target());
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(snapshot(program_dir_), (std::map<std::string, std::string>{
                                        {"lom-desktop", "new program"},
                                        {"resources/app.txt", "new resources"},
                                        {"lib/libsound.so.1", "library"},
                                        {"lib/libsound.so", "-> libsound.so.1"},
                                    }));
  auto perms = fs::status(program_dir_ / "lom-desktop").permissions();
  EXPECT_NE(perms & fs::perms::owner_exec, fs::perms::none) << "the program stays executable";
  expect_no_leftovers();
}

TEST_F(ProgramArchiveInstall, FoldersLeftByACutOffInstallAreClearedByTheNextOne) {
  fs::create_directories(folder_.path() / ".lom.update-AbC123" / "half");
  fs::create_directories(folder_.path() / ".lom.old-XyZ789");
  auto installed = install_package(test::make_zip({{"lom-desktop", "new program", 0755}}), {"linux-x86_64", "tar"},
                                   target());
  ASSERT_TRUE(installed) << installed.error();
  expect_no_leftovers();
}

TEST_F(ProgramArchiveInstall, AnInstallInterruptedWhileUnpackingLeavesTheOldFilesWhole) {
  auto zip = test::make_zip({
      {"lom-desktop", "new program", 0755},
      {"resources/app.txt", "NEWRESOURCES damaged on the way"},
  });
  test::damage_content(zip, "NEWRESOURCES");
  auto installed = install_package(zip, {"linux-x86_64", "tar"}, target());
  ASSERT_FALSE(installed);
  EXPECT_NE(installed.error().find("nothing was changed"), std::string::npos) << installed.error();
  expect_old_files_whole();
}

TEST_F(ProgramArchiveInstall, PackagesThatWouldWriteOutsideTheProgramFolderAreRefused) {
  const std::vector<std::vector<ZipItem>> packages = {
      {{"lom-desktop", "new"}, {"../escaped.txt", "x"}},
      {{"lom-desktop", "new"}, {"/tmp/escaped.txt", "x"}},
      {{"lom-desktop", "new"}, {"resources/../../escaped.txt", "x"}},
      {{"lom-desktop", "new"}, {"resources\\..\\..\\escaped.txt", "x"}},
      {{"lom-desktop", "new"}, {"link", "../..", 0777, true}},
      {{"lom-desktop", "new"}, {"link", "/etc/passwd", 0777, true}},
      // Each link stays inside on its own; through the first, the second points out of the folder.
      {{"lom-desktop", "new"},
       {"here", ".", 0777, true},
       {"here/up", "..", 0777, true},
       {"up/escaped.txt", "x"}},
  };
  for (const auto& items : packages) {
    auto installed = install_package(test::make_zip(items), {"linux-x86_64", "tar"}, target());
    EXPECT_FALSE(installed) << items[1].name;
    expect_old_files_whole();
  }
  EXPECT_FALSE(fs::exists(folder_.path().parent_path() / "escaped.txt"));
}

TEST_F(ProgramArchiveInstall, APackageThatIsNotThisProgramIsRefused) {
  auto installed = install_package(test::make_zip({{"other-program", "x"}}), {"linux-x86_64", "tar"}, target());
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error(), "the update package does not hold the program `lom-desktop` at its top");
  expect_old_files_whole();

  std::string not_zip = "MZ this is a setup program";
  installed = install_package(std::vector<std::uint8_t>(not_zip.begin(), not_zip.end()), {"linux-x86_64", "tar"},
                              target());
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error(), "the update package is not a ZIP archive of the program");
  expect_old_files_whole();
}

TEST_F(ProgramArchiveInstall, AProgramInASharedBinFolderIsNotReplaced) {
  auto bin = folder_.path() / "bin";
  fs::create_directories(bin);
  test::write_file(bin / "lom-desktop", "old program");
  test::write_file(bin / "other-tool", "someone else's program");
  auto installed = install_package(test::make_zip({{"lom-desktop", "new program", 0755}}), {"linux-x86_64", "tar"},
                                   InstallTarget{bin, "lom-desktop"});
  ASSERT_FALSE(installed);
  EXPECT_NE(installed.error().find("not in a folder of its own"), std::string::npos) << installed.error();
  EXPECT_EQ(snapshot(bin), (std::map<std::string, std::string>{{"lom-desktop", "old program"},
                                                               {"other-tool", "someone else's program"}}));
}

}  // namespace
}  // namespace lom::updater
