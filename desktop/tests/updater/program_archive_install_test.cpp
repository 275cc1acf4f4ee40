#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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
      // A chain of links that stays inside.
      {"current", "lib", 0777, true},
      {"sound.so", "current/libsound.so", 0777, true},
  });
  auto installed = install_package(zip, {"linux-x86_64", "tar"}, target());
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(snapshot(program_dir_), (std::map<std::string, std::string>{
                                        {"lom-desktop", "new program"},
                                        {"resources/app.txt", "new resources"},
                                        {"lib/libsound.so.1", "library"},
                                        {"lib/libsound.so", "-> libsound.so.1"},
                                        {"current", "-> lib"},
                                        {"sound.so", "-> current/libsound.so"},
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

// Links that each stay inside on their own and, followed through one another, point out
// of the program's folder; nothing is written through them, but they would stay installed.
TEST_F(ProgramArchiveInstall, ChainsOfLinksThatLeadOutOfTheFolderAreRefused) {
  // l0 -> ".", l1 -> "l0/..", l2 -> "l1/..", ...: each one folder further up, down to "/".
  std::vector<ZipItem> to_etc = {{"lom-desktop", "new"}, {"l0", ".", 0777, true}};
  const int hops = static_cast<int>(std::distance(program_dir_.begin(), program_dir_.end()));
  for (int i = 1; i <= hops; ++i) to_etc.push_back({"l" + std::to_string(i), "l" + std::to_string(i - 1) + "/..", 0777, true});
  to_etc.push_back({"config", "l" + std::to_string(hops) + "/etc", 0777, true});

  struct Case {
    const char* what;
    std::vector<ZipItem> items;
  };
  const Case cases[] = {
      {"e -> d/.. through d -> .",
       {{"lom-desktop", "new"}, {"d", ".", 0777, true}, {"e", "d/..", 0777, true}}},
      {"the link before the one it goes through",
       {{"lom-desktop", "new"}, {"e", "d/..", 0777, true}, {"d", ".", 0777, true}}},
      {"in a subfolder", {{"lom-desktop", "new"}, {"lib/d", "..", 0777, true}, {"lib/e", "d/../..", 0777, true}}},
      {"a chain down to /etc", to_etc},
  };
  for (const auto& c : cases) {
    auto installed = install_package(test::make_zip(c.items), {"linux-x86_64", "tar"}, target());
    ASSERT_FALSE(installed) << c.what;
    EXPECT_NE(installed.error().find("through its other links, points outside it"), std::string::npos)
        << c.what << ": " << installed.error();
    expect_old_files_whole();
  }
}

// What a package's install does where the file system refuses the exchange of folders.
class TwoRenameSwap : public ProgramArchiveInstall {
 protected:
  std::vector<std::uint8_t> new_package() const {
    return test::make_zip({{"lom-desktop", "new program", 0755}, {"resources/app.txt", "new resources"}});
  }
  // Installs in a child, killed once the old folder is aside and the new one not yet in.
  void kill_between_renames(const std::vector<std::uint8_t>& package) const {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      install_program_archive(package, target(), SwapSeams{EINVAL, [&] {
                                char at = 'x';
                                (void)!::write(ready[1], &at, 1);
                                ::pause();
                              }});
      ::_exit(3);  // not reached: killed in between
    }
    ::close(ready[1]);
    char at = 0;
    const bool reached = ::read(ready[0], &at, 1) == 1;
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(reached) << "the child did not reach the swap";
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_FALSE(fs::exists(program_dir_)) << "the kill came between the renames";
    ASSERT_EQ(beside("old").size(), 1u);
    ASSERT_EQ(beside("update").size(), 1u);
  }
  std::vector<fs::path> beside(const std::string& tag) const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
      if (entry.path().filename().string().starts_with(".lom." + tag + "-")) found.push_back(entry.path());
    }
    return found;
  }
};

TEST_F(TwoRenameSwap, InstallsWhereTheExchangeIsRefused) {
  for (int refused : {EINVAL, ENOSYS, ENOTSUP}) {
    auto installed = install_program_archive(new_package(), target(), SwapSeams{refused, {}});
    ASSERT_TRUE(installed) << std::strerror(refused) << ": " << installed.error();
    EXPECT_EQ(snapshot(program_dir_), (std::map<std::string, std::string>{{"lom-desktop", "new program"},
                                                                         {"resources/app.txt", "new resources"}}));
    expect_no_leftovers();
  }
  // Any other failure of the exchange changes nothing.
  auto installed = install_program_archive(test::make_zip({{"lom-desktop", "newer program", 0755}}), target(),
                                           SwapSeams{EACCES, {}});
  ASSERT_FALSE(installed);
  EXPECT_NE(installed.error().find("nothing was changed"), std::string::npos) << installed.error();
  EXPECT_EQ(snapshot(program_dir_).at("lom-desktop"), "new program");
  expect_no_leftovers();
}

// The install runs in a child, which is killed where the old folder is aside and the new one
// not yet in: the program's folder is missing until a copy starts and puts the old one back.
TEST_F(TwoRenameSwap, AKillBetweenTheRenamesIsMendedByTheNextStartOfEitherCopy) {
  for (const std::string started : {"old", "update"}) {
    SCOPED_TRACE("started from the " + started + " copy");
    ASSERT_NO_FATAL_FAILURE(kill_between_renames(new_package()));
    auto copies = beside(started);
    ASSERT_EQ(copies.size(), 1u);

    // The copy's start puts the old program back and names it to run in its place...
    auto to_run = settle_program_folder(InstallTarget{copies.front(), "lom-desktop"});
    ASSERT_TRUE(to_run);
    EXPECT_EQ(*to_run, fs::canonical(program_dir_) / "lom-desktop");
    EXPECT_EQ(snapshot(program_dir_), old_files_);
    // ...which, started from the program's folder, clears what the cut-off install left.
    EXPECT_FALSE(settle_program_folder(target()));
    expect_old_files_whole();
  }
}

// The same through the program's start itself, with a stand-in for the program's file.
TEST_F(TwoRenameSwap, EitherCopyStartedAfterTheKillHandsOverToTheOldProgramInItsFolder) {
  auto probe = test::read_file(LOM_TEST_START_PROBE);
  const std::string old_program(probe.begin(), probe.end());
  const std::string new_program = old_program + "new version";  // bytes past the end change nothing that runs
  for (const std::string started : {"old", "update"}) {
    SCOPED_TRACE("started from the " + started + " copy");
    fs::remove_all(program_dir_);
    fs::create_directories(program_dir_);
    test::write_file(program_dir_ / "lom-desktop", old_program);
    fs::permissions(program_dir_ / "lom-desktop", fs::perms::owner_all);
    ASSERT_NO_FATAL_FAILURE(kill_between_renames(test::make_zip({{"lom-desktop", new_program, 0755}})));
    auto copies = beside(started);
    ASSERT_EQ(copies.size(), 1u);

    const std::string command = (copies.front() / "lom-desktop").string() + " --from-launcher";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string said;
    char buffer[512];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, out)) said.append(buffer, n);
    ASSERT_EQ(::pclose(out), 0);
    EXPECT_EQ(said, (fs::canonical(program_dir_) / "lom-desktop").string() + " --from-launcher\n");
    auto running = test::read_file(program_dir_ / "lom-desktop");
    EXPECT_TRUE(std::string(running.begin(), running.end()) == old_program) << "the old program is back";
    expect_no_leftovers();
  }
}

TEST_F(ProgramArchiveInstall, FoldersLeftByACutOffInstallAreClearedAtStart) {
  const auto leftovers = [this] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  for (const char* folder : {".lom.update-AbC123/half", ".lom.old-XyZ789", ".other.update-AbC123", "bin"}) {
    fs::create_directories(folder_.path() / folder);
  }
  test::write_file(folder_.path() / ".lom.update-AbC123" / "half" / "lom-desktop", "half a program");
  test::write_file(folder_.path() / ".lom.old-XyZ789" / "lom-desktop", "old program");
  test::write_file(folder_.path() / ".other.update-AbC123" / "x", "another program's");
  test::write_file(folder_.path() / "lom-notes.txt", "the user's");

  // Started from a copy while the program's folder is there: this copy is not the program.
  EXPECT_FALSE(settle_program_folder(InstallTarget{folder_.path() / ".lom.old-XyZ789", "lom-desktop"}));
  EXPECT_EQ(leftovers().size(), 6u);
  // While another copy of the program installs, its staging folder is left alone.
  {
    int held = ::open(folder_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(settle_program_folder(target()));
    EXPECT_EQ(leftovers().size(), 6u);
    auto installed = install_package(test::make_zip({{"lom-desktop", "new program", 0755}}), {"linux-x86_64", "tar"},
                                     target());
    ASSERT_FALSE(installed);
    EXPECT_EQ(installed.error(), "another copy of the program is installing an update, nothing was changed");
    ::close(held);
  }
  EXPECT_FALSE(settle_program_folder(target()));
  EXPECT_EQ(leftovers(), (std::vector<std::string>{".other.update-AbC123", "bin", "lom", "lom-notes.txt"}));
  EXPECT_EQ(snapshot(program_dir_), old_files_);

  // A program in a shared folder has no folder of its own to clear beside.
  auto bin = folder_.path() / "bin";
  test::write_file(bin / "lom-desktop", "old program");
  fs::create_directories(folder_.path() / ".bin.update-AbC123");
  EXPECT_FALSE(settle_program_folder(InstallTarget{bin, "lom-desktop"}));
  EXPECT_TRUE(fs::exists(folder_.path() / ".bin.update-AbC123"));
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
