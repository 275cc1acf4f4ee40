#pragma once
// Linux install: the file-by-file install's plan, and running it forward or back.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "file_content.hpp"
#include "install_cleanup.hpp"
#include "install_record.hpp"
#include "package_installer.hpp"

namespace lom::updater::linux_install {

inline void at_step(const SwapSeams& seams, std::string_view step) {
  if (seams.at_step) seams.at_step(step);
}

struct Step {
  enum class Kind { add, replace, keep_aside, remove, remove_folder };
  Kind kind;
  std::string path;   // below the program's folder
  std::string aside;  // keep_aside: where the user's file goes, below the program's folder
};

struct Plan {
  std::vector<Step> steps;
  std::string package;  // SHA-256 of the verified package
  std::string version;  // the manifest's, which its program says it is (empty in an older plan)
  Contents staged;      // below "new", as unpacked
  Contents kept;        // below "old": the program's files replaced or removed, as they were
};

// The steps that put the staged tree in the program's folder: entries missing there are
// moved in whole (a folder with all it holds), the program's entries there are replaced,
// folders there are entered, and a file of the user's in the way is moved aside beside it
// (without a record to tell whose files are whose); then the files of the last install that
// the new one lacks are moved aside, where they still hold what it wrote.
std::expected<Plan, std::string> make_plan(const Ownership& ownership, const fs::path& staged);

std::expected<void, std::string> write_plan(const fs::path& transaction, const Plan& plan,
                                            const std::function<void()>& before_rename = {});

enum class PlanState { none, untrusted, unusable, found };
struct ReadPlan {
  PlanState state = PlanState::none;
  Plan plan;
  std::string why;  // untrusted: why
};

// The plan of a working folder; untrusted when it is not the user's own; unusable when it
// cannot be read whole, names a place outside the program's folder, or would take the
// program's file away.
ReadPlan read_plan(const fs::path& transaction, const fs::path& program_dir, const std::string& program,
                   const char* file = kPlanFile);

struct Transaction {
  fs::path program_dir;
  fs::path folder;
  fs::path fresh(const Step& step) const { return folder / kNewTree / step.path; }
  fs::path kept(const Step& step) const { return folder / kOldTree / step.path; }
  fs::path live(const Step& step) const { return program_dir / step.path; }
  fs::path aside(const Step& step) const { return program_dir / step.aside; }
  fs::path copying() const { return folder / kCopyingFile; }
  // No step moves or removes anything through a link.
  bool clear_way(const Step& step) const;
};

// A file-by-file working folder: what the install was writing and the plan's files go, the
// rest goes back to the program's folder.
Judge transaction_judge(const Plan& plan, const Contents& incoming, const std::string& program);

// Whether the staged files are the user's own and still hold what the plan says, and its
// program can start here: its file checked, then the program started once in its check mode.
std::expected<void, std::string> check_staged(const Transaction& t, const Plan& plan, const std::string& program);

struct RunOutcome {
  bool program_replaced = false;  // the program's file was renamed in by this run
};

struct RunFailure {
  std::string why;
  bool rolled_back = true;  // else the working folder and its plan stay, for the next start
};

// Undoes the plan's first `done` steps, last first; false when one could not be undone.
bool undo_plan(const Transaction& t, const Plan& plan, std::size_t done);

// Runs the plan; on a failure, what was done is undone and the old files are whole again,
// and the working folder goes. When something cannot be undone, the folder stays with its
// plan, and the next start completes the install.
std::expected<RunOutcome, RunFailure> run_plan(const Transaction& t, const Plan& plan, const Contents& incoming,
                                               const std::string& program, const SwapSeams& seams);

}  // namespace lom::updater::linux_install
