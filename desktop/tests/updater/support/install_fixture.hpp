#pragma once
// The install tests' fixtures: a program's folder as the user unpacked it, the user's own
// files in it, an install killed at each of its steps, and a FUSE mount.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <expected>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "package_installer.hpp"
#include "temp_folder.hpp"
#include "zip_fixtures.hpp"

namespace lom::updater::test {

namespace fs = std::filesystem;

inline const std::string kRecord = install_record_name("lom-desktop");

inline std::string sha256_hex(const std::string& bytes);

// A file's content as the tests compare it: a large one (a real program) by its size and
// hash, so that a failure does not print it whole.
inline std::string shown(const std::string& content) {
  if (content.size() <= 200) return content;
  return "(" + std::to_string(content.size()) + " bytes, SHA-256 " + sha256_hex(content) + ")";
}

// Every file below a folder with its content (links as "-> target"), but the install's record.
inline std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    auto relative = it->path().lexically_relative(root).string();
    if (relative == kRecord) continue;
    if (it->is_symlink()) {
      files[relative] = "-> " + fs::read_symlink(it->path()).string();
    } else if (it->is_regular_file()) {
      auto bytes = test::read_file(it->path());
      files[relative] = shown(std::string(bytes.begin(), bytes.end()));
    }
  }
  return files;
}

// What the install must leave as it found it: content and file (a moved file is a new one
// to whoever holds it open).
struct Untouched {
  std::string content;
  ino_t inode = 0;
  bool operator==(const Untouched&) const = default;
};

inline std::map<std::string, Untouched> untouched(const fs::path& root, const std::vector<std::string>& names) {
  std::map<std::string, Untouched> found;
  for (const auto& name : names) {
    struct stat st {};
    if (::lstat((root / name).c_str(), &st) != 0) continue;
    std::string content = "(folder)";
    if (S_ISREG(st.st_mode)) {
      auto bytes = test::read_file(root / name);
      content.assign(bytes.begin(), bytes.end());
    }
    found[name] = {content, st.st_ino};
  }
  return found;
}

inline std::string sha256_hex(const std::string& bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char byte : digest) text += {kDigits[byte >> 4], kDigits[byte & 15]};
  return text;
}

// A record as the install writes it: folders by name, files with their size and SHA-256
// (taken from `contents` where given, else from the file in `root`), links with their target.
inline std::string record_of(const fs::path& root, const std::vector<std::string>& names,
                             const std::map<std::string, std::string>& contents = {}) {
  nlohmann::json entries = nlohmann::json::array();
  for (const auto& name : names) {
    if (name.ends_with('/')) {
      entries.push_back(name);
    } else if (fs::is_symlink(fs::symlink_status(root / name))) {
      entries.push_back({{"path", name}, {"link", fs::read_symlink(root / name).string()}});
    } else {
      std::string bytes;
      if (auto given = contents.find(name); given != contents.end()) {
        bytes = given->second;
      } else {
        auto read = test::read_file(root / name);
        bytes.assign(read.begin(), read.end());
      }
      entries.push_back({{"path", name}, {"size", bytes.size()}, {"sha256", sha256_hex(bytes)}});
    }
  }
  return nlohmann::json{{"format", 2}, {"entries", entries}}.dump(1) + "\n";
}

inline bool is_executable(const fs::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR) != 0;
}

inline std::string text_of(const fs::path& file) {
  auto bytes = test::read_file(file);
  return std::string(bytes.begin(), bytes.end());
}

// All a pipe's reading end gets until its writers close it; the end is closed.
inline std::string read_to_end(int fd) {
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return text;
}

// Starts a program as a launcher would, with one argument; what it printed, with a mark when
// it did not end well.
inline std::string start_as_launcher(const fs::path& program) {
  const std::string command = program.string() + " --from-launcher 2>/dev/null";
  FILE* out = ::popen(command.c_str(), "r");
  if (!out) return "(not started)";
  std::string said;
  char buffer[512];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, out)) said.append(buffer, n);
  if (::pclose(out) != 0) said += "(failed)";
  return said;
}

class ProgramArchiveInstall : public ::testing::Test {
 protected:
  void SetUp() override { make_program_folder(folder_.path()); }
  // The old version as the user unpacked it: no record of an install yet.
  void make_program_folder(const fs::path& base, const std::string& name = "lom") {
    base_ = base;
    program_dir_ = base / name;
    fs::remove_all(program_dir_);
    fs::create_directories(program_dir_ / "resources");
    test::write_file(program_dir_ / "lom-desktop", "old program");
    fs::permissions(program_dir_ / "lom-desktop", fs::perms::owner_all);
    test::write_file(program_dir_ / "resources" / "app.txt", "old resources");
    test::write_file(program_dir_ / "old-only.txt", "only in the old version");
    old_files_ = snapshot(program_dir_);
  }
  // The old version as an install put it there, with its record.
  void record_old_install() const {
    test::write_file(program_dir_ / kRecord,
                     record_of(program_dir_, {"lom-desktop", "old-only.txt", "resources/", "resources/app.txt"}));
  }
  // The same as an older version of the program recorded it: names only.
  void record_old_install_by_name() const {
    test::write_file(program_dir_ / kRecord,
                     R"({"entries": ["lom-desktop", "old-only.txt", "resources/", "resources/app.txt"]})");
  }
  // The user's own files, kept in the program's folder.
  void add_users_files() {
    fs::create_directories(program_dir_ / "thesis" / "figures");
    test::write_file(program_dir_ / "photo.jpg", "the user's photo");
    test::write_file(program_dir_ / "thesis" / "chapter1.txt", "the user's thesis");
    test::write_file(program_dir_ / "thesis" / "figures" / "plot.png", "the user's plot");
    test::write_file(program_dir_ / "resources" / "my-notes.txt", "the user's notes among the program's");
    users_ = untouched(program_dir_, kUsersFiles);
    ASSERT_EQ(users_.size(), kUsersFiles.size());
  }
  void expect_users_files_untouched() const { EXPECT_EQ(untouched(program_dir_, kUsersFiles), users_); }
  InstallTarget target() const { return InstallTarget{program_dir_, "lom-desktop"}; }
  // Nothing but the program's folder is left beside it, nor any working folder in it.
  void expect_no_leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(base_)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{program_dir_.filename().string()});
    for (const auto& entry : fs::directory_iterator(program_dir_)) {
      EXPECT_FALSE(entry.path().filename().string().starts_with(".lom-desktop.update-")) << entry.path();
    }
  }
  void expect_old_files_whole() const {
    EXPECT_EQ(snapshot(program_dir_), old_files_);
    expect_no_leftovers();
  }

  // Where the program's folder is made: a folder of ext4 here, a FUSE mount in OnFuse.
  virtual fs::path test_base() const { return folder_.path(); }
  void users_file_through_two_updates(int exchange_error);
  void record_naming_the_users_files(int exchange_error);
  void read_only_folder_refused();

  const std::vector<std::string> kUsersFiles = {"photo.jpg", "thesis", "thesis/chapter1.txt", "thesis/figures/plot.png",
                                                "resources/my-notes.txt"};
  test::TempFolder folder_;
  fs::path base_;
  fs::path program_dir_;
  std::map<std::string, std::string> old_files_;
  std::map<std::string, Untouched> users_;
};

// The install is killed at each of its steps in turn; the program is then started from its
// usual path, as a user would, and must start there and finish (or undo) the install.
class KilledInstall : public ProgramArchiveInstall {
 protected:
  struct Setting {
    const char* what;
    int exchange_error;  // 0: the file system's own answer
    bool users_files;
  };
  static constexpr Setting kSettings[] = {
      {"own folder, exchange", 0, false},
      {"own folder, no exchange", EINVAL, false},
      {"the user's files, exchange", 0, true},
      {"the user's files, no exchange", EINVAL, true},
  };

  void SetUp() override {
    auto probe = test::read_file(LOM_TEST_START_PROBE);
    old_program_.assign(probe.begin(), probe.end());
    new_program_ = old_program_ + "new version";  // bytes past the end change nothing that runs
  }
  void prepare(const fs::path& base, const Setting& setting) {
    for (const auto& entry : fs::directory_iterator(base)) fs::remove_all(entry.path());
    users_.clear();
    make_program_folder(base);
    test::write_file(program_dir_ / "lom-desktop", old_program_);
    fs::permissions(program_dir_ / "lom-desktop", fs::perms::owner_all);
    record_old_install();
    old_files_ = snapshot(program_dir_);
    if (setting.users_files) {
      ASSERT_NO_FATAL_FAILURE(add_users_files());
    }
  }
  std::vector<std::uint8_t> package() const {
    return test::make_zip({{"lom-desktop", new_program_, 0755},
                           {"resources/app.txt", "new resources"},
                           {"lib/libsound.so.1", "library"},
                           {"lib/libsound.so", "libsound.so.1", 0777, true}});
  }
  std::map<std::string, std::string> new_files() const {
    return {{"lom-desktop", shown(new_program_)},
            {"resources/app.txt", "new resources"},
            {"lib/libsound.so.1", "library"},
            {"lib/libsound.so", "-> libsound.so.1"}};
  }
  std::map<std::string, std::string> program_files() const {
    auto files = snapshot(program_dir_);
    for (const auto& name : kUsersFiles) files.erase(name);
    return files;
  }

  // Installs in a child killed at its nth step; the step's name, or none when the install
  // ended before it. With `cut_short`, a kill right after a file was unpacked is one while
  // it was written: the file is left half written, without its mode.
  std::optional<std::string> kill_at(int nth, int exchange_error, bool cut_short = false) const {
    int said[2];
    if (::pipe(said) != 0) return std::nullopt;
    const auto bytes = package();
    pid_t child = ::fork();
    if (child == 0) {
      ::close(said[0]);
      int seen = 0;
      auto installed = install_program_archive(bytes, test::kPackageVersion, target(),
                                               SwapSeams{exchange_error, [&](std::string_view step) {
                                                           if (++seen != nth) return;
                                                           if (cut_short && step.starts_with("unpacked ")) {
                                                             cut_short_in_working_folders(std::string(step.substr(9)));
                                                           }
                                                           (void)!::write(said[1], step.data(), step.size());
                                                           ::raise(SIGKILL);
                                                         }});
      ::_exit(installed ? 0 : 1);
    }
    ::close(said[1]);
    const std::string step = read_to_end(said[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0) << "the install failed";
      return std::nullopt;
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    return step;
  }

  // The file `name` unpacked in a working folder (beside the program's folder, or inside it
  // below "new") cut to half its size and mode 644.
  void cut_short_in_working_folders(const std::string& name) const {
    std::vector<fs::path> unpacked;
    for (const auto& entry : fs::directory_iterator(base_)) {
      if (entry.path().filename().string().starts_with(".lom.update-")) unpacked.push_back(entry.path() / name);
    }
    for (const auto& entry : fs::directory_iterator(program_dir_)) {
      if (entry.path().filename().string().starts_with(".lom-desktop.update-")) {
        unpacked.push_back(entry.path() / "new" / name);
      }
    }
    for (const auto& file : unpacked) {
      if (!fs::is_regular_file(fs::symlink_status(file))) continue;
      fs::resize_file(file, fs::file_size(file) / 2);
      fs::permissions(file, static_cast<fs::perms>(0644));
    }
  }

  // Whether a kill after `step` comes before anything of the new version is in place.
  static bool before_the_switch(const std::string& step) {
    return step != "exchanged" && step != "planned" && step != "all in" && !step.starts_with("step ");
  }

  // What the user does: start the program from its usual path.
  void start_from_usual_path() const {
    const auto said = start_as_launcher(program_dir_ / "lom-desktop");
    EXPECT_EQ(said, (fs::weakly_canonical(program_dir_) / "lom-desktop").string() + " --from-launcher\n");
  }

  // Kills the install at each of its steps in turn (while each unpacked file is written, and
  // once it is); two starts from the usual path then leave nothing but a whole program, old
  // or new, and the user's files.
  void kill_at_each_step(const fs::path& base, const Setting& setting, int exchange_error_override = -1) {
    {
      const int exchange_error = exchange_error_override >= 0 ? exchange_error_override : setting.exchange_error;
      int killed = 0;
      for (int nth = 1;; ++nth) {
        bool ended = false;
        for (bool cut_short : {false, true}) {
          ASSERT_NO_FATAL_FAILURE(prepare(base, setting));
          auto step = kill_at(nth, exchange_error, cut_short);
          if (!step) {
            ended = true;
            break;
          }
          ++killed;
          SCOPED_TRACE(std::string(setting.what) + (cut_short ? ", killed while writing " : ", killed after ") + *step);
          // At every instant the usual path holds a whole program, the old or the new.
          const auto at_usual_path = text_of(program_dir_ / "lom-desktop");
          EXPECT_TRUE(at_usual_path == old_program_ || at_usual_path == new_program_);
          EXPECT_TRUE(is_executable(program_dir_ / "lom-desktop"));
          expect_users_files_untouched();

          for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            ASSERT_NO_FATAL_FAILURE(start_from_usual_path());
            // Cut off before anything was put in place, the old version stays; after, the new is in.
            EXPECT_EQ(program_files(), before_the_switch(*step) ? old_files_ : new_files());
            expect_users_files_untouched();
            expect_no_leftovers();
          }
          if (!step->starts_with("unpacked ")) break;  // nothing was being written
        }
        if (ended) break;
      }
      EXPECT_GE(killed, setting.users_files || exchange_error ? 8 : 2) << setting.what;
    }
  }

  void leftover_plan_that_no_longer_matches();
  void program_that_cannot_start_never_swapped_in();

  std::string old_program_, new_program_;
};

// A real FUSE file system (bindfs), whose rename has no exchange of folders.
class OnFuse : public KilledInstall {
 protected:
  void SetUp() override {
    KilledInstall::SetUp();
    if (std::system("command -v bindfs >/dev/null 2>&1 && command -v fusermount >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "bindfs is not installed (scripts/install-deps.sh installs it)";
    }
    fs::create_directories(folder_.path() / "backing");
    fs::create_directories(folder_.path() / "mount");
    mount_ = folder_.path() / "mount";
    if (std::system(("bindfs --no-allow-other " + (folder_.path() / "backing").string() + " " + mount_.string() +
                     " >/dev/null 2>&1")
                        .c_str()) != 0) {
      mount_.clear();
      GTEST_SKIP() << "no FUSE mount can be made here";
    }
  }
  void TearDown() override {
    if (!mount_.empty()) test::run_or_throw("fusermount -u " + mount_.string());
  }
  fs::path test_base() const override { return mount_; }
  fs::path mount_;
};

// Runs `body` in a child process; what it answers. With `unprivileged`, the child runs as
// the user nobody, without the administrator's capabilities, so that a folder of mode 555
// is read-only to it as it is to a user (this process runs as root in the build).
inline std::optional<std::string> in_child(const std::function<std::string()>& body, bool unprivileged = false) {
  int said[2];
  if (::pipe(said) != 0) return std::nullopt;
  pid_t child = ::fork();
  if (child == 0) {
    ::close(said[0]);
    if (unprivileged && ::getuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(2);
    }
    std::string text = body();
    (void)!::write(said[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(said[1]);
  const std::string text = read_to_end(said[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

inline std::string error_of(const std::expected<void, std::string>& done) {
  return done ? "(installed)" : done.error();
}

// A program's file that starts with the ELF mark of another processor than this one's.
inline std::string program_of_another_processor() {
  auto bytes = test::native_program("a program for another processor");
  bytes[18] = bytes[18] == 62 ? static_cast<char>(183) : static_cast<char>(62);  // x86-64 <-> AArch64
  bytes[19] = 0;
  return bytes;
}

// Installs in a child whose `at_step` may drop files or kill it; whether it was killed.
inline bool killed_while_installing(const std::vector<std::uint8_t>& package, const InstallTarget& target,
                                    int exchange_error, const std::function<void(std::string_view)>& at_step) {
  pid_t child = ::fork();
  if (child == 0) {
    auto installed =
        install_program_archive(package, test::kPackageVersion, target, SwapSeams{exchange_error, at_step});
    ::_exit(installed ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace lom::updater::test
