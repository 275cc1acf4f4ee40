// Linux install: recovery at start.
#include "install_recovery.hpp"

#include <algorithm>
#include <vector>

#include "folder_trust.hpp"
#include "install_cleanup.hpp"
#include "install_names.hpp"
#include "install_plan.hpp"
#include "package_installer.hpp"
#include "update_log.hpp"
#include "working_folder.hpp"

namespace lom::updater {

namespace linux_install {

bool settle_transactions(const fs::path& program_dir, const std::string& program) {
  bool program_replaced = false;
  std::vector<fs::path> transactions;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(program_dir, ec)) {
    if (!entry.path().filename().string().starts_with(transaction_prefix(program))) continue;
    if (is_real_folder(entry.path())) {
      transactions.push_back(entry.path());
    } else if (fs::is_symlink(entry.symlink_status(ec))) {
      note_left_alone(entry.path(), "is a link");
    }
  }
  std::sort(transactions.begin(), transactions.end());
  for (const auto& folder : transactions) {
    auto marker = read_marker(folder, program_dir, program);
    if (!marker) {
      if (!remove_folder_being_marked(folder, program_dir, program)) note_left_alone(folder, marker.error());
      continue;
    }
    const Transaction t{program_dir, folder};
    auto [state, plan, why] = read_plan(folder, program_dir, program);
    auto done = state == PlanState::none ? read_plan(folder, program_dir, program, kDonePlanFile) : ReadPlan{};
    // A plan this user's program did not write is never run, nor its folder cleared by it.
    if (state == PlanState::untrusted || done.state == PlanState::untrusted) {
      note_left_alone(folder, "holds a plan that is not the user's own (" + why + done.why + ")");
      continue;
    }
    if (state == PlanState::none) {
      // Cut off before anything was moved (only unpacked files to clear), or once all was in.
      const bool finished = done.state == PlanState::found;
      if (clear_working_folder(folder, program_dir, program,
                               transaction_judge(finished ? done.plan : plan, marker->incoming, program))) {
        log_update("clean-up: removed the " + std::string(finished ? "finished" : "unfinished") +
                   " update's working folder `" + folder.string() + "`");
      }
      continue;
    }
    std::expected<void, std::string> checked;
    if (state == PlanState::unusable) {
      checked = std::unexpected(std::string("its plan cannot be read"));
    } else if (plan.package != marker->package) {
      checked = std::unexpected(std::string("its plan is not the one of the package it unpacked"));
    } else {
      checked = check_staged(t, plan, program);
    }
    if (!checked) {
      // Nothing unchecked is installed: what was done is undone, the program stays as it is.
      const bool undone = state == PlanState::found && undo_plan(t, plan, plan.steps.size());
      clear_working_folder(folder, program_dir, program, transaction_judge(plan, marker->incoming, program));
      log_update("recovery: the update that was cut off in `" + program_dir.string() + "` was not completed (" +
                 checked.error() + ")" + (undone ? "; what it had done was undone" : ""));
      continue;
    }
    auto run = run_plan(t, plan, marker->incoming, program, {});
    if (run) {
      program_replaced = program_replaced || run->program_replaced;
      log_update("recovery: completed the update that was cut off in `" + program_dir.string() + "`");
    } else if (run.error().rolled_back) {
      log_update("recovery: rolled back the update that was cut off in `" + program_dir.string() +
                 "`: " + run.error().why);
    } else {
      log_update("recovery: the update that was cut off in `" + program_dir.string() +
                 "` could be neither completed nor rolled back, tried again at the next start: " + run.error().why);
    }
  }
  return program_replaced;
}

}  // namespace linux_install

using namespace linux_install;

std::optional<fs::path> settle_program_folder(const InstallTarget& running) {
  std::error_code ec;
  fs::path folder = fs::weakly_canonical(running.program_dir, ec);
  if (ec || running.program_file_name.empty()) return std::nullopt;
  const auto program_name = program_name_of_sibling(folder.filename().string());
  if (!program_name) {
    // Run from the program's own folder: a cut-off install is completed, what it left goes.
    if (!is_own_folder(folder)) return std::nullopt;
    ParentFolderLock lock(folder);
    if (lock.state() == ParentFolderLock::State::busy) return std::nullopt;
    clear_stale_siblings(folder, running.program_file_name);
    if (settle_transactions(folder, running.program_file_name)) return folder / running.program_file_name;
    return std::nullopt;
  }

  // Run from a copy an older install left; only a missing program's folder is mended.
  const fs::path program_dir = folder.parent_path() / *program_name;
  if (fs::symlink_status(program_dir, ec).type() != fs::file_type::not_found) return std::nullopt;
  ParentFolderLock lock(program_dir);
  if (lock.state() == ParentFolderLock::State::busy) return std::nullopt;  // an install is under way
  if (fs::symlink_status(program_dir, ec).type() != fs::file_type::not_found) return std::nullopt;
  // The set-aside folder is the old program's folder, moved whole in one rename; the staging
  // folder may be only partly unpacked, so the old one is what goes back.
  std::vector<fs::path> set_aside;
  for (const auto& entry : fs::directory_iterator(folder.parent_path(), ec)) {
    // Only a folder of the user's own: another user could have left one to be put in place.
    // It is the program's folder moved whole, so others may write it as far as they could that.
    if (is_sibling_of(entry.path().filename().string(), *program_name, kOldTag) &&
        fs::is_regular_file(fs::symlink_status(entry.path() / running.program_file_name, ec)) &&
        Trust(entry.path()).folder(entry.path())) {
      set_aside.push_back(entry.path());
    }
  }
  if (set_aside.empty()) return std::nullopt;
  std::sort(set_aside.begin(), set_aside.end());
  if (::rename(set_aside.front().c_str(), program_dir.c_str()) != 0) {
    log_update("recovery: the program's folder `" + program_dir.string() + "` could not be put back: " + errno_text());
    return std::nullopt;
  }
  flush_to_disk(program_dir.parent_path());
  log_update("recovery: the program's folder `" + program_dir.string() + "` was put back from `" +
             set_aside.front().string() + "`");
  return program_dir / running.program_file_name;
}

}  // namespace lom::updater
