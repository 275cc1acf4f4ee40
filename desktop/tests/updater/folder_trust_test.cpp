// Whose working folders the install uses: only the user's own, that no one else may write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "install_fixture.hpp"

namespace lom::updater::test {
namespace {

using Json = nlohmann::json;

Json content(const std::string& bytes) { return {{"size", bytes.size()}, {"sha256", sha256_hex(bytes)}}; }

// Every file below a folder with its content, links and folders included.
std::map<std::string, std::string> everything_below(const fs::path& root) {
  std::map<std::string, std::string> found;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const auto name = it->path().lexically_relative(root).string();
    if (it->is_symlink()) {
      found[name] = "-> " + fs::read_symlink(it->path()).string();
    } else if (it->is_directory()) {
      found[name] = "(folder)";
    } else {
      found[name] = shown(text_of(it->path()));
    }
  }
  return found;
}

class PlantedWorkingFolders : public KilledInstall {
 protected:
  void SetUp() override {
    KilledInstall::SetUp();
    // A folder others may write, as a shared one; the other user must be able to reach it.
    fs::permissions(folder_.path(), static_cast<fs::perms>(0755));
    shared_ = folder_.path() / "shared";
    fs::create_directories(shared_);
    fs::permissions(shared_, static_cast<fs::perms>(01777));
  }

  // What another user's folder holds to be taken for a cut-off install of this program: a
  // marker naming it and its folder, a plan with the true hashes of the user's files whose
  // steps remove them and put its own program in, and that program.
  std::map<std::string, std::string> forged_transaction(const std::string& top) const {
    const auto program = native_program("the other user's program");
    const auto photo = text_of(program_dir_ / "photo.jpg");
    const auto thesis = text_of(program_dir_ / "thesis" / "chapter1.txt");
    const Json marker{{"made_by", "updater"},
                      {"program", "lom-desktop"},
                      {"folder", fs::canonical(program_dir_).string()},
                      {"package", sha256_hex("a package")},
                      {"holds", "unpacked"},
                      {"incoming", {{"lom-desktop", content(program)}}},
                      {"before", Json::object()}};
    const Json plan{{"package", sha256_hex("a package")},
                    {"staged", {{"lom-desktop", content(program)}}},
                    {"kept",
                     {{"photo.jpg", content(photo)},
                      {"thesis/chapter1.txt", content(thesis)},
                      {"lom-desktop", content(old_program_)}}},
                    {"steps", Json::array({{{"do", "remove"}, {"path", "photo.jpg"}},
                                           {{"do", "remove"}, {"path", "thesis/chapter1.txt"}},
                                           {{"do", "replace"}, {"path", "lom-desktop"}}})}};
    return {{top + "/.lom-desktop.update-folder", marker.dump()},
            {top + "/plan.json", plan.dump()},
            {top + "/new/lom-desktop", program}};
  }

  // The other user (nobody) writes the files below `base`, folders made as needed.
  void plant_as_other_user(const fs::path& base, const std::map<std::string, std::string>& files) const {
    auto done = in_child(
        [&]() -> std::string {
          for (const auto& [name, bytes] : files) {
            std::error_code ec;
            fs::create_directories((base / name).parent_path(), ec);
            write_file(base / name, bytes);
            fs::permissions(base / name, static_cast<fs::perms>(name.ends_with("lom-desktop") ? 0755 : 0644));
          }
          return ::getuid() == 65534 ? "planted" : "not dropped";
        },
        true);
    ASSERT_EQ(done, "planted");
  }

  fs::path shared_;
};

// Another user who may write the folder around the program's (or the program's own) leaves
// a marked folder with a plan and a program of his: it is left alone, logged once, and
// nothing of it is installed, run or moved into the program's folder.
TEST_F(PlantedWorkingFolders, AnotherUsersWorkingFolderIsNeverUsed) {
  struct Case {
    const char* what;
    bool inside;  // in the program's folder, else beside it
  };
  for (const auto& c : {Case{"beside the program's folder", false}, Case{"inside the program's folder", true}}) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(prepare(shared_, kSettings[2]));
    if (c.inside) fs::permissions(program_dir_, static_cast<fs::perms>(0777));
    fs::path planted;
    if (c.inside) {
      planted = program_dir_ / ".lom-desktop.update-EVIL01";
      ASSERT_NO_FATAL_FAILURE(plant_as_other_user(program_dir_, forged_transaction(planted.filename().string())));
    } else {
      // Marked as an unpacked tree, holding a forged file-by-file working folder.
      planted = shared_ / ".lom.update-EVIL00";
      auto files = forged_transaction(".lom-desktop.update-EVIL01");
      std::map<std::string, std::string> beside;
      for (auto& [name, bytes] : files) beside[planted.filename().string() + "/" + name] = bytes;
      Json marker = Json::parse(files.at(".lom-desktop.update-EVIL01/.lom-desktop.update-folder"));
      beside[planted.filename().string() + "/.lom-desktop.update-folder"] = marker.dump();
      ASSERT_NO_FATAL_FAILURE(plant_as_other_user(shared_, beside));
    }
    const auto planted_before = everything_below(planted);

    ::testing::internal::CaptureStderr();
    ASSERT_NO_FATAL_FAILURE(start_from_usual_path());
    EXPECT_FALSE(settle_program_folder(target()));
    EXPECT_FALSE(settle_program_folder(target()));
    const auto logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(text_of(program_dir_ / "lom-desktop"), old_program_) << "the other user's program is not installed";
    expect_users_files_untouched();
    const auto beside_planted = [&] {
      auto files = program_files();
      std::erase_if(files, [&](const auto& file) { return file.first.starts_with(planted.filename().string() + "/"); });
      return files;
    };
    EXPECT_EQ(beside_planted(), old_files_) << "nothing of it moved into the program's folder";
    EXPECT_EQ(everything_below(planted), planted_before) << "left alone";
    const std::string line =
        "`" + fs::canonical(planted).string() + "` is not the user's own (it belongs to another user), left alone";
    EXPECT_NE(logged.find(line), std::string::npos) << logged;
    EXPECT_EQ(logged.find(line), logged.rfind(line)) << "logged once: " << logged;

    // An update goes on beside it and touches none of it.
    auto installed = install_program_archive(package(), test::kPackageVersion, target(), SwapSeams{EINVAL, {}});
    ASSERT_TRUE(installed) << installed.error();
    EXPECT_EQ(text_of(program_dir_ / "lom-desktop"), new_program_);
    expect_users_files_untouched();
    EXPECT_EQ(everything_below(planted), planted_before);
    fs::permissions(program_dir_, static_cast<fs::perms>(0755));
  }
}

// A cut-off install of the user's own, then changed so that others could have written it
// (or given to another user): its plan is never run, the folder is left alone and the
// program that ran stays.
TEST_F(PlantedWorkingFolders, AWorkingFolderOthersCouldWriteIsNeverUsed) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& transaction)> change;
    bool folder_left_alone = true;  // else its plan is undone and it is cleared
  };
  const Case cases[] = {
      {"the folder given to another user",
       [](const fs::path& t) { run_or_throw("chown -R 65534:65534 " + t.string()); }},
      {"the folder writable by all", [](const fs::path& t) { fs::permissions(t, static_cast<fs::perms>(0777)); }},
      {"the folder writable by its group", [](const fs::path& t) { fs::permissions(t, static_cast<fs::perms>(0770)); }},
      {"the marker writable by all",
       [](const fs::path& t) { fs::permissions(t / ".lom-desktop.update-folder", static_cast<fs::perms>(0666)); }},
      {"the marker writable by its group",
       [](const fs::path& t) { fs::permissions(t / ".lom-desktop.update-folder", static_cast<fs::perms>(0664)); }},
      {"the marker another user's",
       [](const fs::path& t) { run_or_throw("chown 65534:65534 " + (t / ".lom-desktop.update-folder").string()); }},
      {"the marker a link to a marker",
       [](const fs::path& t) {
         fs::rename(t / ".lom-desktop.update-folder", t.parent_path().parent_path() / "marker");
         fs::create_symlink(t.parent_path().parent_path() / "marker", t / ".lom-desktop.update-folder");
       }},
      {"the plan writable by all",
       [](const fs::path& t) { fs::permissions(t / "plan.json", static_cast<fs::perms>(0666)); }},
      {"the plan another user's",
       [](const fs::path& t) { run_or_throw("chown 65534:65534 " + (t / "plan.json").string()); }},
      {"an unpacked file another user's",
       [](const fs::path& t) { run_or_throw("chown 65534:65534 " + (t / "new" / "lom-desktop").string()); }, false},
      {"an unpacked file writable by all",
       [](const fs::path& t) { fs::permissions(t / "new" / "lom-desktop", static_cast<fs::perms>(0777)); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(prepare(shared_, kSettings[3]));
    ASSERT_TRUE(killed_while_installing(package(), target(), EINVAL, [](std::string_view step) {
      if (step == "planned") ::raise(SIGKILL);
    }));
    fs::path transaction;
    for (const auto& entry : fs::directory_iterator(program_dir_)) {
      if (entry.path().filename().string().starts_with(".lom-desktop.update-")) transaction = entry.path();
    }
    ASSERT_FALSE(transaction.empty());
    c.change(transaction);

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(settle_program_folder(target()));
    const auto logged = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find(c.folder_left_alone ? ", left alone"
                                              : "was not completed (the unpacked update is not the user's own"),
              std::string::npos)
        << logged;
    EXPECT_EQ(text_of(program_dir_ / "lom-desktop"), old_program_) << "the plan was not run";
    expect_users_files_untouched();
    auto files = program_files();
    for (const auto& [name, bytes] : old_files_) EXPECT_EQ(files[name], bytes) << name;
    EXPECT_EQ(fs::exists(fs::symlink_status(transaction)), c.folder_left_alone);
    fs::remove_all(transaction);
    fs::remove(shared_ / "marker");
  }
}

// A file of another user's inside a working folder of the user's own (put there by the
// administrator, or left by a chown): whatever else the start does with the folder, that file
// is never moved into the program's folder, nor the folder with it; it stays where it is.
// Every file the start removes or moves back is named in the log.
TEST_F(PlantedWorkingFolders, AnotherUsersFileInsideATrustedWorkingFolderStaysWhereItIs) {
  struct Case {
    const char* what;
    const Setting& setting;
    const char* killed_after;
    const char* inside;  // where the file is put, below the working folder
    bool new_version;
  };
  const Case cases[] = {
      {"file by file, cut off once planned", kSettings[3], "planned", "new/evil-extra.txt", false},
      {"file by file, cut off while unpacking", kSettings[3], "unpacked resources/app.txt", "new/evil-extra.txt",
       false},
      {"file by file, cut off once all was in", kSettings[3], "all in", "new/evil-extra.txt", true},
      {"exchange, cut off before it", kSettings[0], "unpacked", "evil-extra.txt", false},
      {"exchange, cut off after it", kSettings[0], "exchanged", "evil-extra.txt", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(prepare(folder_.path(), c.setting));
    ASSERT_TRUE(killed_while_installing(package(), target(), c.setting.exchange_error, [&](std::string_view step) {
      if (step == c.killed_after) ::raise(SIGKILL);
    }));
    fs::path working;
    for (const auto& base : {folder_.path(), program_dir_}) {
      for (const auto& entry : fs::directory_iterator(base)) {
        const auto name = entry.path().filename().string();
        if ((name.starts_with(".lom.update-") || name.starts_with(".lom-desktop.update-")) && entry.is_directory()) {
          working = fs::canonical(entry.path());
        }
      }
    }
    ASSERT_FALSE(working.empty());
    const fs::path evil = working / c.inside;
    write_file(evil, "another user's file");
    run_or_throw("chown 1234:1234 " + evil.string());
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(working)) {
      if (!entry.is_directory() && entry.path() != evil && entry.path().filename() != ".lom-desktop.update-folder") {
        files.push_back(entry.path());
      }
    }

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(settle_program_folder(target()));
    const auto logged = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(fs::exists(evil)) << "left where it was";
    EXPECT_EQ(text_of(evil), "another user's file");
    EXPECT_NE(logged.find("`" + evil.string() + "` belongs to another user, it is left where it is"), std::string::npos)
        << logged;
    for (const auto& file : files) {
      if (fs::exists(fs::symlink_status(file))) continue;
      EXPECT_NE(logged.find("`" + file.string() + "`"), std::string::npos) << file << " went unsaid: " << logged;
    }
    auto in_program = program_files();
    std::erase_if(in_program, [&](const auto& file) {
      return (program_dir_ / file.first).string().find(working.filename().string()) != std::string::npos;
    });
    EXPECT_EQ(in_program, c.new_version ? new_files() : old_files_) << "nothing else came in";
    for (const auto& entry : fs::recursive_directory_iterator(program_dir_)) {
      if (entry.path().filename() == "evil-extra.txt") {
        EXPECT_TRUE(entry.path().string().starts_with(working.string())) << entry.path();
      }
    }
    expect_users_files_untouched();
    ASSERT_NO_FATAL_FAILURE(start_from_usual_path());
    fs::remove_all(working);
  }
}

// An install cut off halfway, whose copy of an old file it replaced was then given to another
// user, and whose unpacked files no longer match its plan: undone at the next start, but that
// copy is not put back into the program's folder.
TEST_F(PlantedWorkingFolders, AKeptOldFileOfAnotherUsersIsNotPutBack) {
  ASSERT_NO_FATAL_FAILURE(prepare(folder_.path(), kSettings[3]));
  ASSERT_TRUE(killed_while_installing(package(), target(), EINVAL, [](std::string_view step) {
    if (step == "step 3") ::raise(SIGKILL);
  }));
  fs::path transaction;
  for (const auto& entry : fs::directory_iterator(program_dir_)) {
    if (entry.path().filename().string().starts_with(".lom-desktop.update-")) transaction = fs::canonical(entry.path());
  }
  ASSERT_FALSE(transaction.empty());
  const fs::path kept = transaction / "old" / "resources" / "app.txt";
  ASSERT_EQ(text_of(kept), "old resources") << "replaced by then";
  run_or_throw("chown 1234:1234 " + kept.string());
  write_file(transaction / "new" / "lom-desktop", old_program_ + "not what was unpacked");

  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(settle_program_folder(target()));
  const auto logged = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("`" + kept.string() + "` belongs to another user, it is not put back"), std::string::npos)
      << logged;
  EXPECT_EQ(text_of(program_dir_ / "lom-desktop"), old_program_) << "the program that ran stays";
  for (const auto& entry : fs::recursive_directory_iterator(program_dir_)) {
    struct stat st {};
    ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0);
    EXPECT_NE(st.st_uid, 1234u) << entry.path() << " came into the program's folder";
  }
  expect_users_files_untouched();
  ASSERT_NO_FATAL_FAILURE(start_from_usual_path());
}

// Links under the names of working folders, beside and inside the program's folder, lead
// elsewhere: the start follows neither, and says so for each.
TEST_F(PlantedWorkingFolders, LinksInPlaceOfWorkingFoldersAreLeftAloneAndLogged) {
  ASSERT_NO_FATAL_FAILURE(prepare(folder_.path(), kSettings[2]));
  const fs::path elsewhere = folder_.path() / "elsewhere";
  fs::create_directories(elsewhere);
  write_file(elsewhere / "kept.txt", "the user's, elsewhere");
  const fs::path links[] = {folder_.path() / ".lom.update-LiNk01", program_dir_ / ".lom-desktop.update-LiNk02"};
  for (const auto& link : links) fs::create_directory_symlink(elsewhere, link);

  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(settle_program_folder(target()));
  const auto logged = ::testing::internal::GetCapturedStderr();
  for (const auto& link : links) {
    EXPECT_NE(
        logged.find("`" + (fs::canonical(link.parent_path()) / link.filename()).string() + "` is a link, left alone"),
        std::string::npos)
        << logged;
    EXPECT_TRUE(fs::is_symlink(link));
  }
  EXPECT_EQ(everything_below(elsewhere), (std::map<std::string, std::string>{{"kept.txt", "the user's, elsewhere"}}));
  EXPECT_EQ(text_of(program_dir_ / "lom-desktop"), old_program_);
  expect_users_files_untouched();
}

}  // namespace
}  // namespace lom::updater::test
