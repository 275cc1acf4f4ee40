// The program check: only a whole program this machine can start replaces the old one.
#include "program_check.hpp"

#include <elf.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "elf_patch.hpp"
#include "install_fixture.hpp"

namespace lom::updater::test {
namespace {

std::string file_bytes(const fs::path& path) {
  auto bytes = read_file(path);
  return std::string(bytes.begin(), bytes.end());
}

// The tiny program with its entry point moved past every part it loads.
std::string program_entering_nowhere() {
  auto bytes = native_program("");
  Elf64_Ehdr header{};
  std::memcpy(&header, bytes.data(), sizeof header);
  header.e_entry = 0x900000;
  std::memcpy(bytes.data(), &header, sizeof header);
  return bytes;
}

struct Kind {
  const char* what;
  std::function<std::string()> bytes;  // empty: none here
  std::string refusal;                 // empty: a program
};

const char* static_program() {
#ifdef LOM_TEST_STATIC_PROGRAM
  return LOM_TEST_STATIC_PROGRAM;
#else
  return nullptr;
#endif
}

const char* static_pie_program() {
#ifdef LOM_TEST_STATIC_PIE_PROGRAM
  return LOM_TEST_STATIC_PIE_PROGRAM;
#else
  return nullptr;
#endif
}

std::vector<Kind> kinds() {
  const auto built = [](const char* path) -> std::function<std::string()> {
    if (!path) return {};
    return [file = std::string(path)] { return file_bytes(file); };
  };
  const fs::path libz = "/lib/x86_64-linux-gnu/libz.so.1";
  return {
      {"an empty file", [] { return std::string(); }, "an executable of its system and processor"},
      {"a text", [] { return std::string("echo this is not a program\n"); },
       "an executable of its system and processor"},
      {"a program of another processor", program_of_another_processor, "an executable of its system and processor"},
      {"an ELF header and nothing else", elf_header_only, "it is cut short: its program headers are not in the file"},
      {"a program cut in half",
       [] {
         auto whole = file_bytes(LOM_TEST_START_PROBE);
         return whole.substr(0, whole.size() / 2);
       },
       "it is cut short: a part it loads lies past the end of the file"},
      {"a program whose entry point lies outside it", program_entering_nowhere,
       "its entry point lies in no part it loads"},
      {"a shared library (libz)", fs::exists(libz) ? built(libz.c_str()) : std::function<std::string()>{},
       "it is a shared library, not a program"},
      {"a dynamically linked position-independent program", built(LOM_TEST_START_PROBE), ""},
      {"a tiny static program", [] { return native_program("with bytes past its end"); }, ""},
      {"a static program", built(static_program()), ""},
      {"a static position-independent program", built(static_pie_program()), ""},
  };
}

TEST(ProgramCheck, TellsAWholeProgramOfThisMachineFromWhatCannotStart) {
  TempFolder folder;
  for (const auto& kind : kinds()) {
    SCOPED_TRACE(kind.what);
    if (!kind.bytes) {
      ADD_FAILURE() << "not available here";
      continue;
    }
    write_file(folder.path() / "program", kind.bytes());
    auto checked = linux_install::check_program(folder.path() / "program");
    EXPECT_EQ(checked ? std::string() : checked.error(), kind.refusal);
  }
}

// A package whose program cannot start is refused with the reason, on either path, and the
// old program stays; one that can, static ones too, is installed and starts.
TEST_F(ProgramArchiveInstall, OnlyAProgramThisMachineCanStartIsInstalled) {
  for (const auto& kind : kinds()) {
    if (!kind.bytes) continue;
    const auto program = kind.bytes();
    for (int exchange_error : {0, EINVAL}) {
      SCOPED_TRACE(std::string(kind.what) + (exchange_error ? ", file by file" : ", exchange"));
      make_program_folder(folder_.path());
      record_old_install();
      old_files_ = snapshot(program_dir_);
      auto installed = install_program_archive(
          test::make_zip({{"lom-desktop", program, 0755}, {"resources/app.txt", "new resources"}}),
          test::kPackageVersion, target(), SwapSeams{exchange_error, {}});
      if (!kind.refusal.empty()) {
        EXPECT_EQ(error_of(installed),
                  "the update package's program `lom-desktop` is not a program for this computer (" + kind.refusal +
                      "), nothing was changed");
        expect_old_files_whole();
        continue;
      }
      ASSERT_EQ(error_of(installed), "(installed)");
      EXPECT_EQ(text_of(program_dir_ / "lom-desktop"), program);
      if (kind.what == std::string("a static program") ||
          kind.what == std::string("a static position-independent program")) {
        EXPECT_EQ(std::system((program_dir_ / "lom-desktop").c_str()), 0) << "it starts";
      }
      expect_no_leftovers();
    }
  }
}

// Programs whose file passes the check but that cannot start here, as a release built on a
// newer machine, or for one with other libraries, would be: copies of the start probe, a real
// dynamically linked program, changed; and programs that start but do not answer as the
// program does. `reason`: how the refusal's reason starts; `detail`: what else it says.
struct Unstartable {
  const char* what;
  std::function<std::string()> bytes;
  std::string reason;
  std::string detail;
  // The time it is given: a short one for the program that never answers, else the usual
  // one, which a loaded machine needs for the rest.
  std::chrono::milliseconds limit = linux_install::kStartCheckLimit;
};

constexpr auto kShortLimit = std::chrono::milliseconds(500);

std::vector<Unstartable> unstartable() {
  const auto probe = [] { return file_bytes(LOM_TEST_START_PROBE); };
  return {
      {"its interpreter's header made PT_NULL, its PIE flag kept", [=] { return without_interpreter(probe()); },
       "it ended on signal 11 (SIGSEGV)", ""},
      {"an interpreter that does not exist", [=] { return with_interpreter(probe(), "/lib64/ld-lom-absent.so"); },
       "it could not be started: No such file or directory", ""},
      {"a needed library that is not installed", [=] { return needing_library(probe(), "libnowhere.so.1"); },
       "it ended with exit code 127: ", "libnowhere.so.1: cannot open shared object file"},
      {"a C library version this system lacks", [=] { return needing_c_library_version(probe(), "GLIBC_2.99"); },
       "it ended with exit code 1: ", "version `GLIBC_2.99' not found"},
      {"a program that never answers", native_program_that_hangs, "it did not answer within 500 ms", "", kShortLimit},
      {"a program of another version", [] { return native_program_saying("1.3.9\n"); },
       "it is version 1.3.9, not " + std::string(kPackageVersion), ""},
      {"a program that says nothing", [] { return native_program_saying(""); }, "it did not say its version", ""},
  };
}

void expect_reason(const std::string& said, const Unstartable& kind) {
  EXPECT_NE(said.find(kind.reason), std::string::npos) << said;
  EXPECT_NE(said.find(kind.detail), std::string::npos) << said;
}

TEST(StartCheck, TellsAProgramThatStartsHereFromOneThatCannot) {
  TempFolder folder;
  const auto program = folder.path() / "lom-desktop";
  for (const auto& kind : unstartable()) {
    SCOPED_TRACE(kind.what);
    write_file(program, kind.bytes());
    fs::permissions(program, static_cast<fs::perms>(0755));
    auto by_file = linux_install::check_program(program);
    EXPECT_TRUE(by_file) << "its file does not tell: " << by_file.error();
    auto started = linux_install::check_program_starts(program, kPackageVersion, kind.limit);
    ASSERT_FALSE(started);
    EXPECT_TRUE(started.error().starts_with(kind.reason)) << started.error();
    expect_reason(started.error(), kind);
  }
  const std::pair<const char*, std::string> starting[] = {
      {"the start probe", file_bytes(LOM_TEST_START_PROBE)},
      {"a tiny static program", native_program("")},
  };
  for (const auto& [what, bytes] : starting) {
    SCOPED_TRACE(what);
    write_file(program, bytes);
    fs::permissions(program, static_cast<fs::perms>(0755));
    auto started = linux_install::check_program_starts(program, kPackageVersion);
    EXPECT_TRUE(started) << started.error();
    auto with_v = linux_install::check_program_starts(program, "v" + std::string(kPackageVersion));
    EXPECT_TRUE(with_v) << "the manifest may write a leading v: " << with_v.error();
  }
}

#ifdef LOM_TEST_PROGRAM
// The program itself: its check mode answers its version without a display, so it opens no
// window, and ends by itself.
TEST(StartCheck, TheProgramAnswersItsCheckModeBeforeAnythingStarts) {
  const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY"};
  std::vector<std::optional<std::string>> kept;
  for (const char* name : names) {
    const char* value = std::getenv(name);
    kept.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    ::unsetenv(name);
  }
  auto started = linux_install::check_program_starts(LOM_TEST_PROGRAM, LOM_TEST_PROGRAM_VERSION);
  EXPECT_TRUE(started) << started.error();
  auto other = linux_install::check_program_starts(LOM_TEST_PROGRAM, "9.9.9");
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error(), std::string("it is version ") + LOM_TEST_PROGRAM_VERSION + ", not 9.9.9");
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept[i]) ::setenv(names[i], kept[i]->c_str(), 1);
  }
}
#endif

}  // namespace

// A signed package whose program cannot start here is refused before anything is swapped,
// on either path, and the old program stays and starts; one that can is installed.
void KilledInstall::program_that_cannot_start_never_swapped_in() {
  struct Path {
    const char* what;
    const Setting& setting;  // own folder: exchanged whole; with the user's files: one by one
  };
  for (const auto& path : {Path{"exchange", kSettings[0]}, Path{"file by file", kSettings[3]}}) {
    for (const auto& kind : unstartable()) {
      SCOPED_TRACE(std::string(kind.what) + ", " + path.what);
      ASSERT_NO_FATAL_FAILURE(prepare(test_base(), path.setting));
      std::vector<std::string> steps;
      auto installed = install_program_archive(
          test::make_zip({{"lom-desktop", kind.bytes(), 0755}, {"resources/app.txt", "new resources"}}),
          kPackageVersion, target(),
          SwapSeams{0, [&](std::string_view step) { steps.emplace_back(step); }, kind.limit});
      const std::string said = error_of(installed);
      EXPECT_TRUE(said.starts_with("the update package's program `lom-desktop` does not start on this computer (" +
                                   kind.reason))
          << said;
      EXPECT_TRUE(said.ends_with("), nothing was changed")) << said;
      expect_reason(said, kind);
      for (const auto& step : steps) {
        EXPECT_TRUE(step != "exchanged" && step != "planned") << "swapped in at " << step;
      }
      EXPECT_EQ(program_files(), old_files_);
      expect_users_files_untouched();
      expect_no_leftovers();
      ASSERT_NO_FATAL_FAILURE(start_from_usual_path());
    }
    SCOPED_TRACE(std::string("a program that starts, ") + path.what);
    ASSERT_NO_FATAL_FAILURE(prepare(test_base(), path.setting));
    auto installed = install_program_archive(package(), kPackageVersion, target());
    ASSERT_EQ(error_of(installed), "(installed)");
    EXPECT_EQ(program_files(), new_files());
    ASSERT_NO_FATAL_FAILURE(start_from_usual_path());
  }
}

namespace {

TEST_F(KilledInstall, AProgramThatCannotStartHereIsNeverSwappedIn) { program_that_cannot_start_never_swapped_in(); }

// The same on a FUSE file system, where the folders are never exchanged and the new program
// is started from there.
TEST_F(OnFuse, AProgramThatCannotStartHereIsNeverSwappedIn) { program_that_cannot_start_never_swapped_in(); }

// A plan left by a cut-off install whose unpacked program was then replaced by one that
// cannot start, its hash put in the plan: the next start does not finish it.
TEST_F(KilledInstall, ALeftoverPlanIsNotFinishedWithAProgramThatCannotStart) {
  struct Program {
    std::string what;
    std::function<std::string()> bytes;
    std::string logged;
  };
  std::vector<Program> programs = {
      {"an ELF header and nothing else", elf_header_only, "its program is not a program for this computer ("},
      {"a shared library", [] { return file_bytes("/lib/x86_64-linux-gnu/libz.so.1"); },
       "its program is not a program for this computer ("},
  };
  for (const auto& kind : unstartable()) {
    // The start's check waits as long as it does for a large program before it gives up on
    // one that hangs.
    const std::string reason =
        kind.limit == kShortLimit
            ? "it did not answer within " + std::to_string(linux_install::kStartCheckLimit.count() / 1000) + " seconds"
            : kind.reason;
    programs.push_back({kind.what, kind.bytes, "its program does not start on this computer (" + reason});
  }
  for (const auto& [what, bytes, expected_log] : programs) {
    SCOPED_TRACE(what);
    ASSERT_NO_FATAL_FAILURE(prepare(folder_.path(), kSettings[1]));
    ASSERT_TRUE(killed_while_installing(package(), target(), EINVAL, [](std::string_view step) {
      if (step == "planned") ::raise(SIGKILL);
    }));
    fs::path transaction;
    for (const auto& entry : fs::directory_iterator(program_dir_)) {
      if (entry.path().filename().string().starts_with(".lom-desktop.update-")) transaction = entry.path();
    }
    ASSERT_FALSE(transaction.empty());
    const auto program = bytes();
    write_file(transaction / "new" / "lom-desktop", program);
    fs::permissions(transaction / "new" / "lom-desktop", static_cast<fs::perms>(0755));
    auto plan = nlohmann::json::parse(text_of(transaction / "plan.json"));
    plan["staged"]["lom-desktop"] = {{"size", program.size()}, {"sha256", sha256_hex(program)}};
    write_file(transaction / "plan.json", plan.dump());

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(settle_program_folder(target()));
    const auto logged = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find(expected_log), std::string::npos) << logged;
    EXPECT_EQ(text_of(program_dir_ / "lom-desktop"), old_program_) << "the program that ran stays";
    EXPECT_EQ(program_files(), old_files_);
    expect_no_leftovers();
    ASSERT_NO_FATAL_FAILURE(start_from_usual_path());
  }
}

}  // namespace
}  // namespace lom::updater::test
