// The program check: only a whole program this machine can start replaces the old one.
#include "program_check.hpp"

#include <elf.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstring>
#include <nlohmann/json.hpp>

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
          test::make_zip({{"lom-desktop", program, 0755}, {"resources/app.txt", "new resources"}}), target(),
          SwapSeams{exchange_error, {}});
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

// A plan left by a cut-off install whose unpacked program was then replaced by one that
// cannot start, its hash put in the plan: the next start does not finish it.
TEST_F(KilledInstall, ALeftoverPlanIsNotFinishedWithAProgramThatCannotStart) {
  const std::pair<const char*, std::function<std::string()>> programs[] = {
      {"an ELF header and nothing else", elf_header_only},
      {"a shared library", [] { return file_bytes("/lib/x86_64-linux-gnu/libz.so.1"); }},
  };
  for (const auto& [what, bytes] : programs) {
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
    EXPECT_NE(logged.find("its program is not a program for this computer ("), std::string::npos) << logged;
    EXPECT_EQ(text_of(program_dir_ / "lom-desktop"), old_program_) << "the program that ran stays";
    EXPECT_EQ(program_files(), old_files_);
    expect_no_leftovers();
  }
}

}  // namespace
}  // namespace lom::updater::test
