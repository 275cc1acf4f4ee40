#include <fcntl.h>
#include <signal.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "install_fixture.hpp"

// The install's two ways: the whole folder exchanged, the files replaced one by one.
namespace lom::updater::test {

TEST_F(ProgramArchiveInstall, AZipPackageReplacesTheProgramsFiles) {
  auto zip = test::make_zip({
      {"lom-desktop", test::native_program("new program"), 0755},
      {"resources/", "", 0755},
      {"resources/app.txt", "new resources"},
      {"lib/libsound.so.1", "library"},
      {"lib/libsound.so", "libsound.so.1", 0777, true},
      // A chain of links that stays inside.
      {"current", "lib", 0777, true},
      {"sound.so", "current/libsound.so", 0777, true},
  });
  auto installed = install_package(zip, test::kPackageVersion, {"linux-x86_64", "tar"}, target());
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(snapshot(program_dir_), (std::map<std::string, std::string>{
                                        {"lom-desktop", test::native_program("new program")},
                                        {"resources/app.txt", "new resources"},
                                        {"lib/libsound.so.1", "library"},
                                        {"lib/libsound.so", "-> libsound.so.1"},
                                        {"current", "-> lib"},
                                        {"sound.so", "-> current/libsound.so"},
                                        // Without a record it is not known as the program's.
                                        {"old-only.txt", "only in the old version"},
                                        // Nor is the old content of a file the package replaces.
                                        {"resources/app.txt (înainte de actualizare)", "old resources"},
                                    }));
  auto perms = fs::status(program_dir_ / "lom-desktop").permissions();
  EXPECT_NE(perms & fs::perms::owner_exec, fs::perms::none) << "the program stays executable";
  expect_no_leftovers();
}

// Working folders of the install's own names that it did not mark (the user's, an older
// version's) are never removed, beside the program's folder or inside it.
TEST_F(ProgramArchiveInstall, FoldersTheInstallDidNotMarkAreLeftAlone) {
  const std::vector<std::string> folders = {
      "../.lom.update-AbC123/half/lom-desktop", "../.lom.old-XyZ789/lom-desktop", "../.lom.old-my-backup/notes.txt",
      "../.lom.update-notes/notes.txt",       ".lom-desktop.update-notes/notes.txt",
      ".lom-desktop.update-Q1w2E3/new/lom-desktop"};
  for (const auto& file : folders) {
    fs::create_directories((program_dir_ / file).parent_path());
    test::write_file(program_dir_ / file, "the user's " + file);
  }
  const auto listed = [&] {
    std::map<std::string, std::string> found;
    for (const auto& file : folders) {
      if (fs::exists(program_dir_ / file)) found[file] = text_of(program_dir_ / file);
    }
    return found;
  };
  const auto before = listed();
  ASSERT_EQ(before.size(), folders.size());
  for (int exchange_error : {0, EINVAL}) {
    auto installed = install_program_archive(test::make_zip({{"lom-desktop", test::native_program("new program"), 0755}}), test::kPackageVersion,
                                             target(), SwapSeams{exchange_error, {}});
    ASSERT_TRUE(installed) << installed.error();
    EXPECT_EQ(listed(), before);
    EXPECT_FALSE(settle_program_folder(target()));
    EXPECT_EQ(listed(), before);
  }
}

TEST_F(ProgramArchiveInstall, AnInstallInterruptedWhileUnpackingLeavesTheOldFilesWhole) {
  auto zip = test::make_zip({
      {"lom-desktop", test::native_program("new program"), 0755},
      {"resources/app.txt", "NEWRESOURCES damaged on the way"},
  });
  test::damage_content(zip, "NEWRESOURCES");
  auto installed = install_package(zip, test::kPackageVersion, {"linux-x86_64", "tar"}, target());
  ASSERT_FALSE(installed);
  EXPECT_NE(installed.error().find("nothing was changed"), std::string::npos) << installed.error();
  expect_old_files_whole();
}

TEST_F(ProgramArchiveInstall, PackagesThatWouldWriteOutsideTheProgramFolderAreRefused) {
  const std::vector<std::vector<ZipItem>> packages = {
      {{"lom-desktop", test::native_program("new")}, {"../escaped.txt", "x"}},
      {{"lom-desktop", test::native_program("new")}, {"/tmp/escaped.txt", "x"}},
      {{"lom-desktop", test::native_program("new")}, {"resources/../../escaped.txt", "x"}},
      {{"lom-desktop", test::native_program("new")}, {"resources\\..\\..\\escaped.txt", "x"}},
      {{"lom-desktop", test::native_program("new")}, {"link", "../..", 0777, true}},
      {{"lom-desktop", test::native_program("new")}, {"link", "/etc/passwd", 0777, true}},
      // Each link stays inside on its own; through the first, the second points out of the folder.
      {{"lom-desktop", test::native_program("new")},
       {"here", ".", 0777, true},
       {"here/up", "..", 0777, true},
       {"up/escaped.txt", "x"}},
  };
  for (const auto& items : packages) {
    auto installed = install_package(test::make_zip(items), test::kPackageVersion, {"linux-x86_64", "tar"}, target());
    EXPECT_FALSE(installed) << items[1].name;
    expect_old_files_whole();
  }
  EXPECT_FALSE(fs::exists(folder_.path().parent_path() / "escaped.txt"));
}

// Links that each stay inside on their own and, followed through one another, point out
// of the program's folder; nothing is written through them, but they would stay installed.
TEST_F(ProgramArchiveInstall, ChainsOfLinksThatLeadOutOfTheFolderAreRefused) {
  // l0 -> ".", l1 -> "l0/..", l2 -> "l1/..", ...: each one folder further up, down to "/".
  std::vector<ZipItem> to_etc = {{"lom-desktop", test::native_program("new")}, {"l0", ".", 0777, true}};
  const int hops = static_cast<int>(std::distance(program_dir_.begin(), program_dir_.end()));
  for (int i = 1; i <= hops; ++i) to_etc.push_back({"l" + std::to_string(i), "l" + std::to_string(i - 1) + "/..", 0777, true});
  to_etc.push_back({"config", "l" + std::to_string(hops) + "/etc", 0777, true});

  struct Case {
    const char* what;
    std::vector<ZipItem> items;
  };
  const Case cases[] = {
      {"e -> d/.. through d -> .",
       {{"lom-desktop", test::native_program("new")}, {"d", ".", 0777, true}, {"e", "d/..", 0777, true}}},
      {"the link before the one it goes through",
       {{"lom-desktop", test::native_program("new")}, {"e", "d/..", 0777, true}, {"d", ".", 0777, true}}},
      {"in a subfolder", {{"lom-desktop", test::native_program("new")}, {"lib/d", "..", 0777, true}, {"lib/e", "d/../..", 0777, true}}},
      {"a chain down to /etc", to_etc},
  };
  for (const auto& c : cases) {
    auto installed = install_package(test::make_zip(c.items), test::kPackageVersion, {"linux-x86_64", "tar"}, target());
    ASSERT_FALSE(installed) << c.what;
    EXPECT_NE(installed.error().find("through its other links, points outside it"), std::string::npos)
        << c.what << ": " << installed.error();
    expect_old_files_whole();
  }
}

TEST_F(ProgramArchiveInstall, LinksThatLoopAreRefusedAsLoops) {
  const std::vector<std::vector<ZipItem>> packages = {
      {{"lom-desktop", test::native_program("new"), 0755}, {"self", "self", 0777, true}},
      {{"lom-desktop", test::native_program("new"), 0755}, {"a", "b", 0777, true}, {"b", "a", 0777, true}},
      {{"lom-desktop", test::native_program("new"), 0755}, {"lib/a", "../b", 0777, true}, {"b", "lib/a", 0777, true}},
  };
  for (const auto& items : packages) {
    auto installed = install_package(test::make_zip(items), test::kPackageVersion, {"linux-x86_64", "tar"}, target());
    ASSERT_FALSE(installed) << items[1].name;
    EXPECT_NE(installed.error().find("that loops back on itself through its links"), std::string::npos)
        << installed.error();
    expect_old_files_whole();
  }
}

// Where the file system refuses the exchange of folders (FUSE, some network ones).
TEST_F(ProgramArchiveInstall, InstallsWhereTheExchangeIsRefused) {
  record_old_install();
  for (int refused : {EINVAL, ENOSYS, ENOTSUP, EXDEV}) {
    std::vector<std::string> steps;
    auto installed = install_program_archive(
        test::make_zip({{"lom-desktop", test::native_program("new program"), 0755}, {"resources/app.txt", "new resources"}}), test::kPackageVersion, target(),
        SwapSeams{refused, [&](std::string_view step) { steps.emplace_back(step); }});
    ASSERT_TRUE(installed) << std::strerror(refused) << ": " << installed.error();
    // The files of the last install that the new one lacks go with it.
    EXPECT_EQ(snapshot(program_dir_), (std::map<std::string, std::string>{{"lom-desktop", test::native_program("new program")},
                                                                         {"resources/app.txt", "new resources"}}));
    EXPECT_TRUE(is_executable(program_dir_ / "lom-desktop"));
    EXPECT_NE(std::find(steps.begin(), steps.end(), "planned"), steps.end()) << "replaced one by one";
    expect_no_leftovers();
  }
  // Any other failure of the exchange changes nothing.
  auto installed = install_program_archive(test::make_zip({{"lom-desktop", test::native_program("newer program"), 0755}}), test::kPackageVersion, target(),
                                           SwapSeams{EACCES, {}});
  ASSERT_FALSE(installed);
  EXPECT_NE(installed.error().find("nothing was changed"), std::string::npos) << installed.error();
  EXPECT_EQ(snapshot(program_dir_).at("lom-desktop"), test::native_program("new program"));
  expect_no_leftovers();
}

// The program is a ZIP the user unpacks where he likes: beside his own files too.
TEST_F(ProgramArchiveInstall, TheUsersFilesInTheProgramsFolderAreNeverTouched) {
  struct Case {
    const char* what;
    int exchange_error;
    bool recorded;
  };
  fs::remove_all(program_dir_);
  for (const auto& c : {Case{"exchange, no record", 0, false}, Case{"exchange, recorded", 0, true},
                        Case{"no exchange, no record", EINVAL, false}, Case{"no exchange, recorded", EINVAL, true}}) {
    SCOPED_TRACE(c.what);
    make_program_folder(folder_.path(), "Downloads");
    if (c.recorded) record_old_install();
    ASSERT_NO_FATAL_FAILURE(add_users_files());
    auto installed = install_program_archive(test::make_zip({{"lom-desktop", test::native_program("new program"), 0755},
                                                             {"resources/app.txt", "new resources"},
                                                             {"lib/libsound.so.1", "library"},
                                                             {"lib/libsound.so", "libsound.so.1", 0777, true}}), test::kPackageVersion,
                                             target(), SwapSeams{c.exchange_error, {}});
    ASSERT_TRUE(installed) << installed.error();
    expect_users_files_untouched();
    auto files = snapshot(program_dir_);
    EXPECT_EQ(files.at("lom-desktop"), test::native_program("new program"));
    EXPECT_EQ(files.at("resources/app.txt"), "new resources");
    EXPECT_EQ(files.at("lib/libsound.so"), "-> libsound.so.1");
    // Only what the last install recorded is known to be the program's.
    EXPECT_EQ(files.contains("old-only.txt"), !c.recorded);
    expect_no_leftovers();

    // The next update drops the library: what the last one put there goes, the user's stay.
    test::write_file(program_dir_ / "lib" / "user.txt", "the user's, in the program's folder");
    installed = install_program_archive(test::make_zip({{"lom-desktop", test::native_program("newer program"), 0755}}), test::kPackageVersion, target(),
                                        SwapSeams{c.exchange_error, {}});
    ASSERT_TRUE(installed) << installed.error();
    expect_users_files_untouched();
    files = snapshot(program_dir_);
    EXPECT_EQ(files.at("lom-desktop"), test::native_program("newer program"));
    EXPECT_FALSE(files.contains("resources/app.txt"));
    EXPECT_FALSE(files.contains("lib/libsound.so.1"));
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(program_dir_ / "lib" / "libsound.so")));
    EXPECT_EQ(files.at("lib/user.txt"), "the user's, in the program's folder") << "a folder with the user's file stays";
    EXPECT_TRUE(fs::is_directory(program_dir_ / "resources")) << "it holds the user's notes";
    expect_no_leftovers();
  }
}

// After an install, its record tells the program's files from the user's: a file of the
// user's where the new version brings one of that name is not replaced.
TEST_F(ProgramArchiveInstall, AUsersFileWhereTheNewVersionBringsOneOfThatNameIsNotReplaced) {
  record_old_install();
  ASSERT_NO_FATAL_FAILURE(add_users_files());
  for (int exchange_error : {0, EINVAL}) {
    auto installed = install_program_archive(
        test::make_zip({{"lom-desktop", test::native_program("new program"), 0755}, {"thesis/chapter1.txt", "the program's own"}}), test::kPackageVersion, target(),
        SwapSeams{exchange_error, {}});
    ASSERT_FALSE(installed);
    const auto users = (fs::canonical(program_dir_) / "thesis" / "chapter1.txt").string();
    EXPECT_EQ(installed.error(), "the update would replace `" + users +
                                     "`, which the program did not put there; move it out of the program's folder "
                                     "and try again, nothing was changed");
    expect_users_files_untouched();
    EXPECT_EQ(text_of(program_dir_ / "lom-desktop"), "old program");
    expect_no_leftovers();
  }
}

// A file the last install put there and the user then edited is his: an update that brings
// a file of that name is refused, saying the file was changed since it was installed.
TEST_F(ProgramArchiveInstall, AnEditedFileOfTheProgramIsNotReplacedAndSaidToBeChanged) {
  for (int exchange_error : {0, EINVAL}) {
    SCOPED_TRACE(exchange_error ? "file by file" : "exchange");
    make_program_folder(folder_.path());
    record_old_install();
    test::write_file(program_dir_ / "resources" / "app.txt", "old resources, with the user's changes");
    auto installed = install_program_archive(
        test::make_zip({{"lom-desktop", test::native_program("new program"), 0755}, {"resources/app.txt", "new"}}), test::kPackageVersion,
        target(), SwapSeams{exchange_error, {}});
    EXPECT_EQ(error_of(installed), "the update would replace `" +
                                       (fs::canonical(program_dir_) / "resources" / "app.txt").string() +
                                       "`, which was changed since the program installed it; move it out of the "
                                       "program's folder and try again, nothing was changed");
    EXPECT_EQ(text_of(program_dir_ / "resources" / "app.txt"), "old resources, with the user's changes");
    EXPECT_EQ(text_of(program_dir_ / "lom-desktop"), "old program");
    expect_no_leftovers();
  }
}

// A folder that holds only the program's files is swapped whole where the file system can,
// and the install's record names what the package put there.
TEST_F(ProgramArchiveInstall, AFolderHoldingOnlyTheProgramIsExchangedWhole) {
  struct Case {
    const char* what;
    bool recorded;
    std::vector<ZipItem> package;
  };
  const Case cases[] = {
      {"recorded by the last install", true, {{"lom-desktop", test::native_program("new program"), 0755}, {"resources/app.txt", "new"}}},
      {"unpacked, every other file as the package brings it", false,
       {{"lom-desktop", test::native_program("new program"), 0755},
        {"resources/app.txt", "old resources"},
        {"old-only.txt", "only in the old version"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    make_program_folder(folder_.path());
    if (c.recorded) record_old_install();
    std::vector<std::string> steps;
    auto installed = install_program_archive(test::make_zip(c.package), test::kPackageVersion, target(),
                                             SwapSeams{0, [&](std::string_view step) { steps.emplace_back(step); }});
    ASSERT_TRUE(installed) << installed.error();
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(steps.end() - 2, steps.end()), (std::vector<std::string>{"unpacked", "exchanged"}));
    EXPECT_EQ(std::find(steps.begin(), steps.end(), "planned"), steps.end());
    std::map<std::string, std::string> expected;
    for (const auto& item : c.package) expected[item.name] = item.content;
    EXPECT_EQ(snapshot(program_dir_), expected);
    expect_no_leftovers();
  }
  EXPECT_EQ(text_of(program_dir_ / kRecord),
            record_of(program_dir_, {"lom-desktop", "old-only.txt", "resources/", "resources/app.txt"}));
}

// A file the user puts in the folder while the package is unpacked is not swapped out with it.
TEST_F(ProgramArchiveInstall, AFileThatTurnsUpDuringTheUnpackingStays) {
  record_old_install();
  std::vector<std::string> steps;
  auto installed = install_program_archive(test::make_zip({{"lom-desktop", test::native_program("new program"), 0755}}), test::kPackageVersion, target(),
                                           SwapSeams{0, [&](std::string_view step) {
                                             steps.emplace_back(step);
                                             if (step == "unpacked") {
                                               ASSERT_NO_FATAL_FAILURE(add_users_files());
                                             }
                                           }});
  ASSERT_TRUE(installed) << installed.error();
  expect_users_files_untouched();
  EXPECT_EQ(text_of(program_dir_ / "lom-desktop"), test::native_program("new program"));
  EXPECT_NE(std::find(steps.begin(), steps.end(), "planned"), steps.end()) << "swapped back, replaced one by one";
  expect_no_leftovers();
}

// A record is the user's to edit too: a name in it that leads out of the folder is ignored.
TEST_F(ProgramArchiveInstall, ARecordNamingFilesOutsideTheFolderRemovesNothingThere) {
  test::write_file(folder_.path() / "outside.txt", "beside the program");
  fs::create_directories(program_dir_ / "via");
  fs::create_directory_symlink(folder_.path(), program_dir_ / "link");
  test::write_file(program_dir_ / kRecord,
                   R"({"entries": ["lom-desktop", "../outside.txt", "/etc/hostname", "link/outside.txt"]})");
  auto installed = install_program_archive(test::make_zip({{"lom-desktop", test::native_program("new program"), 0755}}), test::kPackageVersion, target(),
                                           SwapSeams{EINVAL, {}});
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(text_of(folder_.path() / "outside.txt"), "beside the program");
  EXPECT_EQ(text_of(program_dir_ / "lom-desktop"), test::native_program("new program"));
}

// A package written without Unix modes (as on Windows) or with the program not executable.
TEST_F(ProgramArchiveInstall, APackageWhoseProgramCouldNotStartIsRefused) {
  for (int exchange_error : {0, EINVAL}) {
    SCOPED_TRACE(exchange_error);
    make_program_folder(folder_.path());
    auto installed = install_program_archive(
        test::make_zip({{"lom-desktop", test::native_program("new program"), 0}, {"resources/app.txt", "new resources", 0}}), test::kPackageVersion, target(),
        SwapSeams{exchange_error, {}});
    ASSERT_TRUE(installed) << installed.error();
    EXPECT_EQ(fs::status(program_dir_ / "lom-desktop").permissions(), static_cast<fs::perms>(0755))
        << "a program entry without a mode gets unzip's mode for a program";
    EXPECT_EQ(fs::status(program_dir_ / "resources" / "app.txt").permissions(), static_cast<fs::perms>(0644));

    make_program_folder(folder_.path());
    installed = install_program_archive(test::make_zip({{"lom-desktop", test::native_program("new program"), 0644}}), test::kPackageVersion, target(),
                                        SwapSeams{exchange_error, {}});
    ASSERT_FALSE(installed);
    EXPECT_EQ(installed.error(),
              "the update package's program `lom-desktop` is not marked executable and could not start, nothing "
              "was changed");
    expect_old_files_whole();
    EXPECT_TRUE(is_executable(program_dir_ / "lom-desktop"));
  }
}

TEST_F(ProgramArchiveInstall, AFileOfThePackageWhereTheFolderHoldsAFolderOfThatNameIsRefused) {
  ASSERT_NO_FATAL_FAILURE(add_users_files());
  for (int exchange_error : {0, EINVAL}) {
    auto installed = install_program_archive(test::make_zip({{"lom-desktop", test::native_program("new"), 0755}, {"thesis", "a file"}}), test::kPackageVersion,
                                             target(), SwapSeams{exchange_error, {}});
    ASSERT_FALSE(installed);
    EXPECT_NE(installed.error().find("which holds a folder of that name; nothing was changed"), std::string::npos)
        << installed.error();
    expect_users_files_untouched();
    EXPECT_EQ(text_of(program_dir_ / "lom-desktop"), "old program");
    expect_no_leftovers();
  }
}













// The old program runs while its files are replaced; once it ends nothing of it is left.
TEST_F(OnFuse, AnInstallUnderTheRunningProgramLeavesOnlyTheProgramAndTheUsersFiles) {
  for (const auto& [setting, recorded] : {std::pair{kSettings[1], true}, std::pair{kSettings[3], false},
                                           std::pair{kSettings[3], true}}) {
    SCOPED_TRACE(std::string(setting.what) + (recorded ? ", recorded" : ", unpacked"));
    ASSERT_NO_FATAL_FAILURE(prepare(mount_, setting));
    if (!recorded) fs::remove(program_dir_ / kRecord);
    // The running old program: a file held open and run from the program's path.
    fs::copy_file("/bin/sleep", program_dir_ / "lom-desktop", fs::copy_options::overwrite_existing);
    pid_t old_program = ::fork();
    if (old_program == 0) {
      ::execl((program_dir_ / "lom-desktop").c_str(), "lom-desktop", "60", nullptr);
      ::_exit(127);
    }
    for (int i = 0; i < 500 && fs::read_symlink("/proc/" + std::to_string(old_program) + "/exe").filename() !=
                                   "lom-desktop";
         ++i) {
      ::usleep(10000);
    }
    auto installed = install_program_archive(package(), test::kPackageVersion, target());
    ASSERT_TRUE(installed) << installed.error();
    if (setting.users_files) expect_users_files_untouched();
    EXPECT_EQ(text_of(program_dir_ / "lom-desktop"), new_program_);

    ::kill(old_program, SIGKILL);
    ::waitpid(old_program, nullptr, 0);
    // FUSE keeps the replaced program's file under a hidden name until it is closed.
    const auto hidden = [this] {
      for (const auto& entry : fs::recursive_directory_iterator(base_)) {
        if (entry.path().filename().string().starts_with(".fuse_hidden")) return true;
      }
      return false;
    };
    for (int i = 0; i < 1000 && hidden(); ++i) ::usleep(10000);
    EXPECT_FALSE(hidden());
    expect_no_leftovers();
    auto files = program_files();
    if (!recorded) {
      files.erase("old-only.txt");
      EXPECT_EQ(files["resources/app.txt (înainte de actualizare)"], "old resources");
      files.erase("resources/app.txt (înainte de actualizare)");
    }
    EXPECT_EQ(files, new_files());
  }
}


TEST_F(ProgramArchiveInstall, APackageThatIsNotThisProgramIsRefused) {
  auto installed = install_package(test::make_zip({{"other-program", "x"}}), test::kPackageVersion, {"linux-x86_64", "tar"}, target());
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error(), "the update package does not hold the program `lom-desktop` at its top");
  expect_old_files_whole();

  std::string not_zip = "MZ this is a setup program";
  installed = install_package(std::vector<std::uint8_t>(not_zip.begin(), not_zip.end()), test::kPackageVersion, {"linux-x86_64", "tar"},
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
  auto installed = install_package(test::make_zip({{"lom-desktop", test::native_program("new program"), 0755}}), test::kPackageVersion, {"linux-x86_64", "tar"},
                                   InstallTarget{bin, "lom-desktop"});
  ASSERT_FALSE(installed);
  EXPECT_NE(installed.error().find("not in a folder of its own"), std::string::npos) << installed.error();
  EXPECT_EQ(snapshot(bin), (std::map<std::string, std::string>{{"lom-desktop", "old program"},
                                                               {"other-tool", "someone else's program"}}));
}




// What a file the program once shipped, and the user then saved under the same name, goes
// through in the next two updates: it stays, and an update that needs its name is refused.
void ProgramArchiveInstall::users_file_through_two_updates(int exchange_error) {
  {
    SCOPED_TRACE(exchange_error ? "file by file" : "exchanged whole");
    make_program_folder(test_base());
    record_old_install();
    const fs::path readme = program_dir_ / "README.txt";
    auto installed = install_program_archive(test::make_zip({{"lom-desktop", test::native_program("v2"), 0755},
                                                             {"README.txt", "the program's readme"}}), test::kPackageVersion,
                                             target(), SwapSeams{exchange_error, {}});
    ASSERT_TRUE(installed) << installed.error();
    ASSERT_EQ(text_of(readme), "the program's readme");
    fs::remove(readme);
    test::write_file(readme, "the user's readme");

    // The next update brings no README.txt: the user's stays.
    installed = install_program_archive(test::make_zip({{"lom-desktop", test::native_program("v3"), 0755}}), test::kPackageVersion, target(),
                                        SwapSeams{exchange_error, {}});
    ASSERT_TRUE(installed) << installed.error();
    EXPECT_EQ(text_of(readme), "the user's readme");
    // The one after brings it again: refused, naming the file.
    installed = install_program_archive(test::make_zip({{"lom-desktop", test::native_program("v4"), 0755},
                                                        {"README.txt", "the program's readme"}}), test::kPackageVersion,
                                        target(), SwapSeams{exchange_error, {}});
    EXPECT_EQ(error_of(installed), "the update would replace `" + fs::canonical(readme).string() +
                                       "`, which the program did not put there; move it out of the program's "
                                       "folder and try again, nothing was changed");
    EXPECT_EQ(text_of(readme), "the user's readme");
    EXPECT_EQ(text_of(program_dir_ / "lom-desktop"), test::native_program("v3"));
    expect_no_leftovers();
  }
}

TEST_F(ProgramArchiveInstall, AUsersFileWhereTheProgramOnceHadOneSurvivesTwoUpdates) {
  for (int exchange_error : {0, EINVAL}) users_file_through_two_updates(exchange_error);
}

// A record left stale or planted, naming the user's files: as an older version wrote it
// (names only) or with contents the files do not have. Nothing of theirs goes, and the folder
// is not exchanged away with them.
void ProgramArchiveInstall::record_naming_the_users_files(int exchange_error) {
  std::vector<std::string> named = {"lom-desktop", "old-only.txt", "resources/", "resources/app.txt"};
  named.insert(named.end(), kUsersFiles.begin(), kUsersFiles.end());
  named.erase(std::find(named.begin(), named.end(), "thesis"));
  named.push_back("thesis/");
  struct Case {
    const char* what;
    std::function<std::string()> record;
  };
  const Case cases[] = {
      {"names only",
       [&] {
         nlohmann::json entries(named);
         return nlohmann::json{{"entries", entries}}.dump();
       }},
      {"other contents",
       [&] {
         return record_of(program_dir_, named,
                          {{"photo.jpg", "another photo"}, {"thesis/chapter1.txt", "another thesis"},
                           {"thesis/figures/plot.png", "another plot"}, {"resources/my-notes.txt", "other notes"}});
       }},
  };
  for (const auto& c : cases) {
    {
      SCOPED_TRACE(std::string(c.what) + (exchange_error ? ", file by file" : ", exchange"));
      make_program_folder(test_base());
      ASSERT_NO_FATAL_FAILURE(add_users_files());
      test::write_file(program_dir_ / kRecord, c.record());
      std::vector<std::string> steps;
      auto installed = install_program_archive(
          test::make_zip({{"lom-desktop", test::native_program("new program"), 0755}}), test::kPackageVersion, target(),
          SwapSeams{exchange_error, [&](std::string_view step) { steps.emplace_back(step); }});
      ASSERT_TRUE(installed) << installed.error();
      expect_users_files_untouched();
      EXPECT_EQ(std::find(steps.begin(), steps.end(), "exchanged"), steps.end());
      EXPECT_EQ(text_of(program_dir_ / "lom-desktop"), test::native_program("new program"));
      expect_no_leftovers();
    }
  }
}

TEST_F(ProgramArchiveInstall, ARecordNamingTheUsersFilesRemovesNoneOfThem) {
  for (int exchange_error : {0, EINVAL}) record_naming_the_users_files(exchange_error);
}

// Without a record that proves what the program wrote (none, or an older version's names),
// a file the update replaces is kept beside it unless it already holds the new content.
TEST_F(ProgramArchiveInstall, WithoutProofAFileTheUpdateReplacesIsKeptBesideIt) {
  for (bool by_name : {false, true}) {
    for (int exchange_error : {0, EINVAL}) {
      SCOPED_TRACE(std::string(by_name ? "an older version's record" : "no record") +
                   (exchange_error ? ", file by file" : ", exchange"));
      make_program_folder(folder_.path());
      if (by_name) record_old_install_by_name();
      test::write_file(program_dir_ / "README.txt", "the user's readme");
      test::write_file(program_dir_ / "LICENSE.txt", "the license");
      test::write_file(program_dir_ / "notes.txt", "the user's notes");
      test::write_file(program_dir_ / "notes.txt (înainte de actualizare)", "kept by an earlier update");
      auto installed = install_program_archive(test::make_zip({{"lom-desktop", test::native_program("new program"), 0755},
                                                               {"README.txt", "the program's readme"},
                                                               {"LICENSE.txt", "the license"},
                                                               {"notes.txt", "the program's notes"},
                                                               {"resources/app.txt", "old resources"}}), test::kPackageVersion,
                                               target(), SwapSeams{exchange_error, {}});
      ASSERT_TRUE(installed) << installed.error();
      EXPECT_EQ(snapshot(program_dir_), (std::map<std::string, std::string>{
                                            {"lom-desktop", test::native_program("new program")},
                                            {"README.txt", "the program's readme"},
                                            {"README.txt (înainte de actualizare)", "the user's readme"},
                                            {"LICENSE.txt", "the license"},
                                            {"notes.txt", "the program's notes"},
                                            {"notes.txt (înainte de actualizare)", "kept by an earlier update"},
                                            {"notes.txt (înainte de actualizare 2)", "the user's notes"},
                                            {"resources/app.txt", "old resources"},
                                            {"old-only.txt", "only in the old version"},
                                        }));
      expect_no_leftovers();
    }
  }
}

// A folder the user cannot write to (mode 555, seen by a user without the administrator's
// capabilities): refused before anything is unpacked, and nothing is left behind.
void ProgramArchiveInstall::read_only_folder_refused() {
  record_old_install();
  old_files_ = snapshot(program_dir_);
  test::run_or_throw("chown -R 65534:65534 " + folder_.path().string());
  const auto package = test::make_zip({{"lom-desktop", test::native_program("new program"), 0755}});
  for (int exchange_error : {0, EINVAL}) {
    SCOPED_TRACE(exchange_error ? "file by file" : "exchange");
    fs::permissions(program_dir_, static_cast<fs::perms>(0555));
    auto said = in_child([&] { return error_of(install_program_archive(package, test::kPackageVersion, target(), {exchange_error, {}})); },
                         true);
    fs::permissions(program_dir_, static_cast<fs::perms>(0755));
    ASSERT_TRUE(said);
    EXPECT_EQ(*said, "the program's folder `" + fs::canonical(program_dir_).string() +
                         "` cannot be written (Permission denied), so the update cannot replace the program; nothing "
                         "was changed");
    expect_old_files_whole();
  }
  // Only the folder around it read-only: the files are replaced one by one, nothing beside.
  fs::permissions(base_, static_cast<fs::perms>(0555));
  auto said = in_child([&] { return error_of(install_program_archive(package, test::kPackageVersion, target())); }, true);
  fs::permissions(base_, static_cast<fs::perms>(0755));
  ASSERT_TRUE(said);
  EXPECT_EQ(*said, "(installed)");
  EXPECT_EQ(text_of(program_dir_ / "lom-desktop"), test::native_program("new program"));
  expect_no_leftovers();
}

TEST_F(ProgramArchiveInstall, AProgramFolderThatCannotBeWrittenIsRefusedLeavingNothing) { read_only_folder_refused(); }

// The same on FUSE, in a mount that other users may enter.
TEST_F(OnFuse, AProgramFolderThatCannotBeWrittenIsRefusedLeavingNothing) {
  const fs::path backing = folder_.path() / "shared-backing", shared = folder_.path() / "shared";
  fs::create_directories(backing);
  fs::create_directories(shared);
  if (std::system(("bindfs -o allow_other " + backing.string() + " " + shared.string() + " >/dev/null 2>&1").c_str()) !=
      0) {
    GTEST_SKIP() << "no FUSE mount for other users can be made here";
  }
  make_program_folder(shared);
  read_only_folder_refused();
  test::run_or_throw("fusermount -u " + shared.string());
}

// A disk that fills up while the package is unpacked (a small memory file system of its own,
// mounted in a mount namespace of the child's).
TEST_F(ProgramArchiveInstall, AFullDiskIsSaidToBeFull) {
  const fs::path small = folder_.path() / "small";
  fs::create_directories(small);
  const auto package = test::make_zip({{"lom-desktop", test::native_program("new program"), 0755},
                                       {"big.bin", std::string(2 * 1024 * 1024, 'b')}});
  for (int exchange_error : {0, EINVAL}) {
    SCOPED_TRACE(exchange_error ? "file by file" : "exchange");
    auto said = in_child([&]() -> std::string {
      if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0) {
        return "(no mount)";
      }
      make_program_folder(small);
      auto installed = install_program_archive(package, test::kPackageVersion, target(), {exchange_error, {}});
      std::string left;
      for (const auto& entry : fs::recursive_directory_iterator(small)) left += " " + entry.path().filename().string();
      return error_of(installed) + "|" + left;
    });
    ASSERT_TRUE(said);
    if (*said == "(no mount)") GTEST_SKIP() << "no file system can be mounted here";
    const auto error = said->substr(0, said->find('|'));
    EXPECT_TRUE(error.starts_with("the update could not be unpacked, nothing was changed: cannot write `")) << error;
    EXPECT_TRUE(error.ends_with("big.bin`: the disk is full (No space left on device)")) << error;
    EXPECT_EQ(said->substr(said->find('|') + 1), " lom old-only.txt lom-desktop resources app.txt");
  }
}





// The same on a FUSE file system, which has no exchange of folders.
TEST_F(OnFuse, AUsersFileWhereTheProgramOnceHadOneSurvivesTwoUpdates) { users_file_through_two_updates(0); }
TEST_F(OnFuse, ARecordNamingTheUsersFilesRemovesNoneOfThem) { record_naming_the_users_files(0); }

}  // namespace lom::updater::test
