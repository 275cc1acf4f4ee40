// An install cut off at any of its steps (a kill, a crash, a power loss): the next starts
// leave a whole program, old or new, and the user's files, and nothing else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "install_fixture.hpp"

namespace lom::updater::test {

// Each way the install can go, killed at each of its steps, the unpacking and the first
// renames (of the working folder's marker, the record, the unpacked tree) among them.
TEST_F(KilledInstall, TheUsualPathStaysStartableAfterAKillAtAnyStepOfAnExchange) {
  kill_at_each_step(folder_.path(), kSettings[0]);
}

TEST_F(KilledInstall, TheUsualPathStaysStartableAfterAKillAtAnyStepFileByFile) {
  kill_at_each_step(folder_.path(), kSettings[1]);
}

TEST_F(KilledInstall, TheUsualPathStaysStartableAfterAKillAtAnyStepBesideTheUsersFiles) {
  kill_at_each_step(folder_.path(), kSettings[2]);
}

TEST_F(KilledInstall, TheUsualPathStaysStartableAfterAKillAtAnyStepFileByFileBesideTheUsersFiles) {
  kill_at_each_step(folder_.path(), kSettings[3]);
}

// A rename that fails halfway (here: a folder that turns up where the new one goes) undoes
// the files already put in place.
TEST_F(KilledInstall, AStepThatFailsHalfwayUndoesTheStepsBeforeIt) {
  ASSERT_NO_FATAL_FAILURE(prepare(folder_.path(), kSettings[3]));
  const auto record_before = text_of(program_dir_ / kRecord);
  auto installed = install_program_archive(package(), test::kPackageVersion, target(),
                                           SwapSeams{EINVAL, [&](std::string_view step) {
                                                       if (step != "step 1") return;
                                                       fs::create_directories(program_dir_ / "lib");
                                                       test::write_file(program_dir_ / "lib" / "in-the-way", "x");
                                                     }});
  ASSERT_FALSE(installed);
  EXPECT_TRUE(installed.error().starts_with("the update could not be put in place, nothing was changed: "))
      << installed.error();
  fs::remove_all(program_dir_ / "lib");
  EXPECT_EQ(text_of(program_dir_ / kRecord), record_before) << "the replaced record is back";
  EXPECT_EQ(program_files(), old_files_);
  expect_users_files_untouched();
  expect_no_leftovers();
}

// Each step's outcome is one line where the program's other messages go, and so is each
// file and folder the clean-up removes, by its path (in the order the folder lists them).
TEST_F(KilledInstall, TheInstallAndTheRecoveryAreLogged) {
  const auto lines_of = [](const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream logged(text);
    for (std::string line; std::getline(logged, line);) lines.push_back(line);
    return lines;
  };
  // The removals below the working folder, by their path in it; the other lines in order.
  const auto removals = [](std::vector<std::string>& lines, const std::string& folder) {
    std::set<std::string> removed;
    std::erase_if(lines, [&](const std::string& line) {
      for (const std::string said : {"updater: clean-up: removed `", "updater: clean-up: removed the folder `"}) {
        if (line.starts_with(said) && line.ends_with("`")) {
          const auto path = line.substr(said.size(), line.size() - said.size() - 1);
          EXPECT_TRUE(path.starts_with(folder + "/.lom-desktop.update-")) << line;
          const auto below = path.find('/', folder.size() + 1);
          removed.insert(below == std::string::npos ? "" : path.substr(below + 1));
          return true;
        }
      }
      return false;
    });
    return removed;
  };
  ASSERT_NO_FATAL_FAILURE(prepare(folder_.path(), kSettings[3]));
  ASSERT_TRUE(killed_while_installing(package(), target(), EINVAL, [](std::string_view step) {
    if (step == "step 1") ::raise(SIGKILL);  // after the first file is in
  }));
  const std::string folder = fs::canonical(program_dir_).string();
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(settle_program_folder(target())) << "the old program's file was replaced: the new one runs";
  auto lines = lines_of(::testing::internal::GetCapturedStderr());
  EXPECT_EQ(removals(lines, folder),
            (std::set<std::string>{"done.json", "old/old-only.txt", "old/.lom-desktop.files", "old/lom-desktop",
                                   "old/resources/app.txt", "old/resources", "old", "new/resources", "new"}));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("updater: recovery: starting `" + folder + "/.lom-desktop.update-")) << lines[0];
  EXPECT_TRUE(lines[0].ends_with("/new/lom-desktop` once in its check mode")) << lines[0];
  EXPECT_EQ(lines[1], "updater: recovery: completed the update that was cut off in `" + folder + "`");

  ASSERT_NO_FATAL_FAILURE(prepare(folder_.path(), kSettings[3]));
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(install_program_archive(package(), test::kPackageVersion, target()));
  lines = lines_of(::testing::internal::GetCapturedStderr());
  EXPECT_EQ(removals(lines, folder),
            (std::set<std::string>{"done.json", "old/old-only.txt", "old/.lom-desktop.files", "old/lom-desktop",
                                   "old/resources/app.txt", "old/resources", "old", "new/resources", "new"}));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "updater: install: `" + folder +
                          "` holds files that are not the program's, replacing the program's files one by one");
  // The working folder's name is made up at random.
  EXPECT_TRUE(lines[1].starts_with("updater: install: unpacking the update into `" + folder + "/.lom-desktop.update-"))
      << lines[1];
  EXPECT_TRUE(lines[1].ends_with("/new`")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("updater: install: starting `" + folder + "/.lom-desktop.update-")) << lines[2];
  EXPECT_TRUE(lines[2].ends_with("/new/lom-desktop` once in its check mode")) << lines[2];
  EXPECT_EQ(lines[3],
            "updater: install: the new program started and said it is version " + std::string(test::kPackageVersion));
  EXPECT_EQ(lines[4], "updater: install: the program's files in `" + folder + "` were replaced one by one");
}

// Left by an older version's install, which moved the program's folder aside before moving
// the new one in: a kill between the two renames left the program's folder missing.
class OlderInstallCutOff : public ProgramArchiveInstall {
 protected:
  void cut_off_between_renames(const std::string& new_program) const {
    fs::rename(program_dir_, folder_.path() / ".lom.old-AbC123");
    fs::create_directories(folder_.path() / ".lom.update-XyZ789" / "resources");
    test::write_file(folder_.path() / ".lom.update-XyZ789" / "lom-desktop", new_program);
    fs::permissions(folder_.path() / ".lom.update-XyZ789" / "lom-desktop", fs::perms::owner_all);
  }
  // Beside the program's folder there is only `others`.
  void expect_only_beside(std::set<std::string> others) const {
    others.insert(program_dir_.filename().string());
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(base_)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, others);
  }
  std::vector<fs::path> beside(const std::string& tag) const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
      if (entry.path().filename().string().starts_with(".lom." + tag + "-")) found.push_back(entry.path());
    }
    return found;
  }
};

TEST_F(OlderInstallCutOff, AKillBetweenTheRenamesIsMendedByTheNextStartOfEitherCopy) {
  for (const std::string started : {"old", "update"}) {
    SCOPED_TRACE("started from the " + started + " copy");
    cut_off_between_renames("new program");
    auto copies = beside(started);
    ASSERT_EQ(copies.size(), 1u);

    // The copy's start puts the old program back and names it to run in its place...
    auto to_run = settle_program_folder(InstallTarget{copies.front(), "lom-desktop"});
    ASSERT_TRUE(to_run);
    EXPECT_EQ(*to_run, fs::canonical(program_dir_) / "lom-desktop");
    EXPECT_EQ(snapshot(program_dir_), old_files_);
    // ...which, started from the program's folder, leaves the older version's unmarked
    // staging folder as it is.
    EXPECT_FALSE(settle_program_folder(target()));
    EXPECT_EQ(snapshot(program_dir_), old_files_);
    expect_only_beside({".lom.update-XyZ789"});
  }
}

// The same through the program's start itself, with a stand-in for the program's file.
TEST_F(OlderInstallCutOff, EitherCopyStartedAfterTheKillHandsOverToTheOldProgramInItsFolder) {
  auto probe = test::read_file(LOM_TEST_START_PROBE);
  const std::string old_program(probe.begin(), probe.end());
  const std::string new_program = old_program + "new version";
  for (const std::string started : {"old", "update"}) {
    SCOPED_TRACE("started from the " + started + " copy");
    fs::remove_all(program_dir_);
    fs::create_directories(program_dir_);
    test::write_file(program_dir_ / "lom-desktop", old_program);
    fs::permissions(program_dir_ / "lom-desktop", fs::perms::owner_all);
    cut_off_between_renames(new_program);
    auto copies = beside(started);
    ASSERT_EQ(copies.size(), 1u);

    const auto said = start_as_launcher(copies.front() / "lom-desktop");
    EXPECT_EQ(said, (fs::weakly_canonical(program_dir_) / "lom-desktop").string() + " --from-launcher\n");
    EXPECT_TRUE(text_of(program_dir_ / "lom-desktop") == old_program) << "the old program is back";
    expect_only_beside({".lom.update-XyZ789"});
  }
}

// Where the exchange is asked for, the file system itself refuses it.
TEST_F(OnFuse, TheUsualPathStaysStartableAfterAKillAtAnyStep) { kill_at_each_step(mount_, kSettings[0], 0); }

TEST_F(OnFuse, TheUsualPathStaysStartableAfterAKillAtAnyStepBesideTheUsersFiles) {
  kill_at_each_step(mount_, kSettings[2], 0);
}

TEST_F(KilledInstall, FoldersLeftByACutOffInstallAreClearedAtStart) {
  ASSERT_NO_FATAL_FAILURE(prepare(folder_.path(), kSettings[0]));
  ASSERT_TRUE(killed_while_installing(package(), target(), 0, [](std::string_view step) {
    if (step == "unpacked") ::raise(SIGKILL);
  }));
  const auto leftovers = [this] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  fs::create_directories(folder_.path() / ".other.update-AbC123");
  test::write_file(folder_.path() / ".other.update-AbC123" / "x", "another program's");
  test::write_file(folder_.path() / "lom-notes.txt", "the user's");
  const auto names = leftovers();
  ASSERT_EQ(names.size(), 4u);
  ASSERT_TRUE(names[0].starts_with(".lom.update-")) << names[0];
  const fs::path staging = folder_.path() / names[0];

  // Started from a copy while the program's folder is there: this copy is not the program.
  EXPECT_FALSE(settle_program_folder(InstallTarget{staging, "lom-desktop"}));
  EXPECT_EQ(leftovers(), names);
  // While another copy of the program installs, its staging folder is left alone.
  {
    int held = ::open(folder_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(settle_program_folder(target()));
    EXPECT_EQ(leftovers(), names);
    auto installed = install_package(package(), test::kPackageVersion, {"linux-x86_64", "tar"}, target());
    ASSERT_FALSE(installed);
    EXPECT_EQ(installed.error(), "another copy of the program is installing an update, nothing was changed");
    ::close(held);
  }
  EXPECT_FALSE(settle_program_folder(target()));
  EXPECT_EQ(leftovers(), (std::vector<std::string>{".other.update-AbC123", "lom", "lom-notes.txt"}));
  EXPECT_EQ(snapshot(program_dir_), old_files_);

  // A program in a shared folder has no folder of its own to clear beside.
  auto bin = folder_.path() / "bin";
  fs::create_directories(bin);
  test::write_file(bin / "lom-desktop", "old program");
  fs::create_directories(folder_.path() / ".bin.update-AbC123");
  EXPECT_FALSE(settle_program_folder(InstallTarget{bin, "lom-desktop"}));
  EXPECT_TRUE(fs::exists(folder_.path() / ".bin.update-AbC123"));
}

// A file the user drops in the folder while the package is unpacked, then a kill right
// after the exchange (before it is undone): the next start brings the file back.
TEST_F(KilledInstall, AFileDroppedWhileUnpackingIsBroughtBackAfterAKillAtTheExchange) {
  ASSERT_NO_FATAL_FAILURE(prepare(folder_.path(), kSettings[0]));
  const fs::path dropped = program_dir_ / "dropped.txt";
  ASSERT_TRUE(killed_while_installing(package(), target(), 0, [&](std::string_view step) {
    if (step == "unpacked") test::write_file(dropped, "dropped while unpacking");
    if (step == "exchanged") ::raise(SIGKILL);
  }));
  EXPECT_FALSE(fs::exists(dropped)) << "it went with the old folder";
  ASSERT_NO_FATAL_FAILURE(start_from_usual_path());
  EXPECT_EQ(text_of(dropped), "dropped while unpacking");
  auto files = program_files();
  files.erase("dropped.txt");
  EXPECT_EQ(files, new_files());
  expect_no_leftovers();
}

// A plan left in a working folder, then changed: the start finishes it only while its
// unpacked files are still what the update verified and unpacked, and moves nothing through
// a link; else it undoes it, and the program stays the one that ran.
void KilledInstall::leftover_plan_that_no_longer_matches() {
  const fs::path outside = folder_.path() / "elsewhere";
  struct Case {
    const char* what;
    std::function<void(const fs::path& transaction, nlohmann::json& plan)> change;
  };
  const auto put = [](nlohmann::json& plan, const std::string& key, const std::string& name, const std::string& bytes) {
    plan[key][name] = {{"size", bytes.size()}, {"sha256", sha256_hex(bytes)}};
  };
  const Case cases[] = {
      {"an unsigned older program in its place",
       [&](const fs::path& t, nlohmann::json&) {
         test::write_file(t / "new" / "lom-desktop", old_program_ + "older");
       }},
      {"a text file of mode 644 with its hash in the plan",
       [&](const fs::path& t, nlohmann::json& plan) {
         test::write_file(t / "new" / "lom-desktop", "not a program");
         fs::permissions(t / "new" / "lom-desktop", static_cast<fs::perms>(0644));
         put(plan, "staged", "lom-desktop", "not a program");
       }},
      {"a step through a link in the program's folder",
       [&](const fs::path&, nlohmann::json& plan) {
         fs::create_directory_symlink(outside, program_dir_ / "pics");
         plan["steps"].insert(plan["steps"].begin(), {{"do", "remove"}, {"path", "pics/photo.jpg"}});
         put(plan, "kept", "pics/photo.jpg", "the user's photo, elsewhere");
       }},
      {"the kept files' folder a link",
       [&](const fs::path& t, nlohmann::json&) {
         fs::remove_all(t / "old");
         fs::create_directory_symlink(outside, t / "old");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(prepare(test_base(), kSettings[1]));
    fs::create_directories(outside);
    test::write_file(outside / "photo.jpg", "the user's photo, elsewhere");
    ASSERT_TRUE(killed_while_installing(package(), target(), EINVAL, [](std::string_view step) {
      if (step == "planned") ::raise(SIGKILL);
    }));
    fs::path transaction;
    for (const auto& entry : fs::directory_iterator(program_dir_)) {
      if (entry.path().filename().string().starts_with(".lom-desktop.update-") && entry.is_directory()) {
        transaction = entry.path();
      }
    }
    ASSERT_FALSE(transaction.empty());
    auto plan = nlohmann::json::parse(text_of(transaction / "plan.json"));
    c.change(transaction, plan);
    test::write_file(transaction / "plan.json", plan.dump());

    ASSERT_NO_FATAL_FAILURE(start_from_usual_path());
    EXPECT_EQ(text_of(program_dir_ / "lom-desktop"), old_program_) << "the program that ran stays";
    EXPECT_EQ(text_of(outside / "photo.jpg"), "the user's photo, elsewhere");
    auto files = program_files();
    for (const auto& [name, content] : old_files_) EXPECT_EQ(files[name], content) << name;
    EXPECT_FALSE(fs::exists(transaction));
    fs::remove(program_dir_ / "pics");
  }
}

TEST_F(KilledInstall, ALeftoverPlanThatNoLongerMatchesIsUndoneAndFollowsNoLink) {
  leftover_plan_that_no_longer_matches();
}

// The same on a FUSE file system, which has no exchange of folders.
TEST_F(OnFuse, ALeftoverPlanThatNoLongerMatchesIsUndoneAndFollowsNoLink) { leftover_plan_that_no_longer_matches(); }

// What a cut-off install was writing, as an older version (or a kill at just that instant)
// left it: a folder it had just made, with or without the marker it was writing, and its own
// part files in the program's folder. The user's own go at the next start; another user's stay.
TEST_F(KilledInstall, WhatACutOffInstallWasWritingIsRemovedAtTheNextStart) {
  ASSERT_NO_FATAL_FAILURE(prepare(folder_.path(), kSettings[2]));
  const auto marker_part = [this](const fs::path& folder) {
    write_file(folder / ".lom-desktop.update-folder.part", R"({"made_by": "upd)");
  };
  const std::vector<std::pair<fs::path, std::function<void(const fs::path&)>>> made = {
      {folder_.path() / ".lom.update-AbC123", {}},
      {folder_.path() / ".lom.update-AbC124", marker_part},
      {program_dir_ / ".lom-desktop.update-AbC125", {}},
      {program_dir_ / ".lom-desktop.update-AbC126", marker_part},
  };
  for (const auto& [folder, fill] : made) {
    fs::create_directory(folder);
    fs::permissions(folder, static_cast<fs::perms>(0700));
    if (fill) fill(folder);
  }
  write_file(program_dir_ / ".lom-desktop.update-folder.part", "{\"made_by\": \"updater\", \"progr");
  write_file(program_dir_ / ".lom-desktop.files.part", "{\"format\": 2, \"entr");
  // Another user's empty folder of the same kind is not the install's.
  const fs::path others = program_dir_ / ".lom-desktop.update-XyZ789";
  fs::create_directory(others);
  run_or_throw("chown 65534:65534 " + others.string());

  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    ASSERT_NO_FATAL_FAILURE(start_from_usual_path());
    EXPECT_EQ(program_files(), old_files_);
    expect_users_files_untouched();
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(folder_.path())) beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"lom"});
    std::vector<std::string> inside;
    for (const auto& entry : fs::directory_iterator(program_dir_)) {
      if (entry.path().filename().string().starts_with(".lom-desktop."))
        inside.push_back(entry.path().filename().string());
    }
    std::sort(inside.begin(), inside.end());
    EXPECT_EQ(inside, (std::vector<std::string>{".lom-desktop.files", ".lom-desktop.update-XyZ789"}));
  }
}

// A program's folder of mode 775 (a user whose umask is 002): the install's own working
// folders are no more open than it, and a cut-off install is still finished or undone.
TEST_F(KilledInstall, AProgramFolderItsGroupMayWriteKeepsItsCutOffInstallsMendable) {
  const mode_t umask_before = ::umask(002);
  struct Case {
    const char* at;
    int exchange_error;
    bool new_version;
  };
  for (const auto& c : {Case{"unpacked", 0, false}, Case{"exchanged", 0, true}, Case{"unpacked", EINVAL, false},
                        Case{"planned", EINVAL, true}, Case{"step 1", EINVAL, true}}) {
    SCOPED_TRACE(std::string(c.at) + (c.exchange_error ? ", file by file" : ", exchange"));
    ASSERT_NO_FATAL_FAILURE(prepare(folder_.path(), kSettings[0]));
    fs::permissions(program_dir_, static_cast<fs::perms>(0775));
    ASSERT_TRUE(killed_while_installing(package(), target(), c.exchange_error, [&](std::string_view step) {
      if (step == c.at) ::raise(SIGKILL);
    }));
    for (int start = 1; start <= 2; ++start) {
      SCOPED_TRACE("start " + std::to_string(start));
      ASSERT_NO_FATAL_FAILURE(start_from_usual_path());
      EXPECT_EQ(program_files(), c.new_version ? new_files() : old_files_);
      expect_no_leftovers();
    }
  }
  ::umask(umask_before);
}

}  // namespace lom::updater::test
