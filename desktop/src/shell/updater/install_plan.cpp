// Linux install: the file-by-file install's plan.
#include "install_plan.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "folder_trust.hpp"
#include "program_check.hpp"
#include "update_log.hpp"
#include "zip_archive.hpp"

namespace lom::updater::linux_install {

namespace {

// The words under "do" in the plan's JSON, shared by write_plan and read_plan. A plan may be read
// by a later start than the one that wrote it, so a changed word makes that plan unusable. A kind
// with no row here would be left out of the written plan.
constexpr std::pair<Step::Kind, std::string_view> kStepNames[] = {{Step::Kind::add, "add"},
                                                                  {Step::Kind::replace, "replace"},
                                                                  {Step::Kind::keep_aside, "keep-aside"},
                                                                  {Step::Kind::remove, "remove"},
                                                                  {Step::Kind::remove_folder, "remove-folder"}};

}  // namespace

// Planning only reads: it walks the staged tree folder by folder and compares each entry with the
// one at the same path in the program's folder. Every refusal here therefore leaves the installed
// program as it was.
std::expected<Plan, std::string> make_plan(const Ownership& ownership, const fs::path& staged) {
  const auto& program_dir = ownership.program_dir;
  const auto& program = ownership.program;
  Plan plan;
  std::vector<Step> program_file;  // replaced last: a start that finds it new finds all new
  // Folders still to compare, relative to both trees. The empty path stands for the top of the
  // staged tree.
  std::vector<fs::path> pending{fs::path()};
  while (!pending.empty()) {
    fs::path folder = std::move(pending.back());
    pending.pop_back();
    std::vector<fs::path> children;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(staged / folder, ec)) children.push_back(entry.path().filename());
    if (ec) return std::unexpected("cannot read the unpacked update: " + ec.message());
    // Sorted, so that the same two trees give the same plan whatever order the file system lists
    // them in.
    std::sort(children.begin(), children.end());
    for (const auto& child : children) {
      const fs::path relative = folder / child;
      const std::string name = relative.generic_string();
      const fs::path live = program_dir / relative;
      const bool new_folder = is_real_folder(staged / relative);
      // A missing folder becomes one step and is not entered: with "lib/a.so" staged and no "lib"
      // installed, the plan says add "lib", and a single rename brings in all of it.
      if (!present(live)) {
        plan.steps.push_back({Step::Kind::add, name, {}});
      } else if (new_folder && is_real_folder(live)) {
        pending.push_back(relative);
      } else if (!new_folder && !is_real_folder(live)) {
        // The record counts as the program's even when no proven record says so, otherwise the old
        // record would be set aside as a file of the user's.
        if (name == record_name(program) || ownership.is_programs(name)) {
          auto& into = relative == fs::path(program) ? program_file : plan.steps;
          into.push_back({Step::Kind::replace, name, {}});
          // What the old entry holds is noted so that step_back can tell that its copy under "old"
          // is still the same, and the clean-up can tell that the copy is the install's to delete.
          if (auto content = content_of(live)) plan.kept[name] = *content;
        } else if (ownership.proven_record()) {
          // With a proven record the file is known not to be the program's, so the whole update is
          // refused instead of moving it aside.
          return std::unexpected(ownership.refusal_to_replace(name));
        } else {
          // The plan stores paths relative to the program's folder, as Transaction::aside joins
          // them to it again.
          const auto aside = free_name(live, kBeforeUpdateLabel).lexically_relative(program_dir);
          plan.steps.push_back({Step::Kind::keep_aside, name, aside.generic_string()});
        }
      } else {
        // A folder on one side and something else on the other: neither a rename nor entering it
        // would work, so no plan is made. The message names the kind that is installed, the
        // opposite of the new one.
        return std::unexpected("the update cannot put `" + name + "` in `" + program_dir.string() +
                               "`, which holds a " + (new_folder ? "file" : "folder") +
                               " of that name; nothing was changed");
      }
    }
  }
  // After all other new files but before the removals below, so files only the old program uses
  // stay until the new program is in place.
  plan.steps.insert(plan.steps.end(), program_file.begin(), program_file.end());
  if (!ownership.proven_record()) return plan;
  // Entries of the last install that the new one lacks; only where the path below the
  // program's folder is still made of real folders.
  for (const auto& [name, content] : ownership.record->files) {
    const fs::path live = program_dir / name;
    // Skipped are names the loop above has dealt with, the program's own file, which no plan may
    // remove, and paths that lead through a link.
    if (present(staged / name) || name == program || !through_real_folders(program_dir, name)) continue;
    auto now = content_of(live);
    if (!now || !(*now == content)) continue;  // the user's now, or gone
    plan.steps.push_back({Step::Kind::remove, name, {}});
    plan.kept[name] = *now;
  }
  std::vector<std::string> folders;
  for (const auto& name : ownership.record->folders) {
    // The recorded folder name loses its last character, so "lib/" becomes "lib".
    const std::string relative = name.substr(0, name.size() - 1);
    if (!present(staged / relative) && through_real_folders(program_dir, relative) &&
        is_real_folder(program_dir / relative)) {
      folders.push_back(relative);
    }
  }
  // Deepest first; each goes only if nothing is left in it.
  std::sort(folders.rbegin(), folders.rend());
  for (auto& folder : folders) plan.steps.push_back({Step::Kind::remove_folder, std::move(folder), {}});
  return plan;
}

std::expected<void, std::string> write_plan(const fs::path& transaction, const Plan& plan,
                                            const std::function<void()>& before_rename) {
  // An array, because the order matters: run_plan goes through it from the front and undo_plan
  // from the back.
  nlohmann::json steps = nlohmann::json::array();
  for (const auto& step : plan.steps) {
    for (const auto& [kind, name] : kStepNames) {
      if (kind != step.kind) continue;
      nlohmann::json item{{"do", std::string(name)}, {"path", step.path}};
      if (!step.aside.empty()) item["aside"] = step.aside;
      steps.push_back(std::move(item));
    }
  }
  nlohmann::json json{{"package", plan.package},
                      {"version", plan.version},
                      {"staged", contents_json(plan.staged)},
                      {"kept", contents_json(plan.kept)},
                      {"steps", steps}};
  if (auto written = write_whole(transaction / kPlanFile, json.dump() + "\n", before_rename); !written) {
    return std::unexpected("cannot write the install's plan: " + written.error());
  }
  return {};
}

// All or nothing: one step that cannot be accepted makes the whole plan unusable, so a damaged
// plan is never run in part.
ReadPlan read_plan(const fs::path& transaction, const fs::path& program_dir, const std::string& program,
                   const char* file) {
  auto read = Trust(program_dir).json(transaction, file);
  if (read.state == Trust::Read::State::none) return {};
  if (read.state == Trust::Read::State::untrusted) return {PlanState::untrusted, {}, read.why};
  const ReadPlan unusable{PlanState::unusable, {}, {}};
  if (read.state != Trust::Read::State::found) return unusable;
  auto* json = &read.json;
  // On this non-const object, [] gives null for a missing key, so a plan without "steps" or
  // "package" fails the type checks as well.
  if (!json->is_object() || !(*json)["steps"].is_array() || !(*json)["package"].is_string()) {
    return unusable;
  }
  Plan plan;
  plan.package = (*json)["package"].get<std::string>();
  // A plan without a version is accepted and its version stays empty; one whose version is not a
  // string is refused.
  if (json->contains("version")) {
    if (!(*json)["version"].is_string()) return unusable;
    plan.version = (*json)["version"].get<std::string>();
  }
  auto staged = contents_from_json((*json)["staged"]);
  auto kept = contents_from_json((*json)["kept"]);
  if (!staged || !kept) return unusable;
  plan.staged = std::move(*staged);
  plan.kept = std::move(*kept);
  // Accepts a path from the plan only if safe_entry_path does and its first part is not one of the
  // install's own names. For a program "lom", ".lom.files" and anything starting with
  // ".lom.update-" are refused.
  const auto usable = [&](const nlohmann::json& value) -> std::optional<std::string> {
    if (!value.is_string()) return std::nullopt;
    auto relative = safe_entry_path(value.get<std::string>());
    if (!relative || is_install_name(relative->begin()->string(), program)) return std::nullopt;
    return relative->generic_string();
  };
  for (const auto& item : (*json)["steps"]) {
    if (!item.is_object() || !item["do"].is_string()) return unusable;
    auto path = usable(item["path"]);
    // Stays empty when the word is not in the table, which makes the plan unusable below.
    std::optional<Step::Kind> kind;
    for (const auto& [k, name] : kStepNames) {
      if (name == item["do"].get<std::string>()) kind = k;
    }
    // The record is put in place as one of the new files.
    const bool record =
        item["path"] == record_name(program) && (kind == Step::Kind::add || kind == Step::Kind::replace);
    // The check above refuses the record's name, yet a staged tree brings a new record. It is let
    // through for add and replace only, so no plan can remove it or move it aside.
    if (record) path = record_name(program);
    if (!path || !kind) return unusable;
    Step step{*kind, *path, {}};
    if (*kind == Step::Kind::keep_aside) {
      // A missing "aside" is read as null, which the path check refuses: without it the step would
      // have nowhere to put the user's file.
      auto aside = usable(item.value("aside", nlohmann::json()));
      if (!aside || *path == program) return unusable;
      step.aside = *aside;
    }
    if ((*kind == Step::Kind::remove || *kind == Step::Kind::remove_folder) && *path == program) return unusable;
    plan.steps.push_back(std::move(step));
  }
  return {PlanState::found, std::move(plan), {}};
}

bool Transaction::clear_way(const Step& step) const {
  // Not only a check: the last call also makes the folders under "old" that keep_old and the
  // remove step rename into. It comes last, so nothing is made when one of the other paths is
  // blocked.
  return through_real_folders(program_dir, step.path) &&
         (step.aside.empty() || through_real_folders(program_dir, step.aside)) &&
         through_real_folders(folder, fs::path(kNewTree) / step.path) &&
         make_real_folders(folder, fs::path(kOldTree) / step.path);
}

namespace {

// A copy of the old entry in the set-aside tree, by a second link where the file system
// has them, else by copying; made at `part` first, so that a copy cut off halfway is never
// taken for the old entry.
bool keep_old(const fs::path& live, const fs::path& kept, const fs::path& part) {
  std::error_code ec;
  // A part left by a cut-off run would make the link below fail, as link does not overwrite.
  fs::remove(part, ec);
  // A second name for the same file costs no copying, and the old content stays reachable through
  // it once the new file is renamed over the first name.
  if (::link(live.c_str(), part.c_str()) != 0) {
    // A link is made anew with the same target, since copy_file would follow it and keep the
    // target's content instead.
    if (fs::is_symlink(fs::symlink_status(live, ec))) {
      fs::create_symlink(fs::read_symlink(live, ec), part, ec);
    } else {
      fs::copy_file(live, part, fs::copy_options::overwrite_existing, ec);
    }
    if (ec) return false;
  }
  return ::rename(part.c_str(), kept.c_str()) == 0;
}

// One step forward; a step already done is passed over, so a plan can be run again from
// its start after a cut-off.
std::expected<void, std::string> step_forward(const Transaction& t, const Step& step) {
  // The new entry's presence under "new" tells whether an add, replace or keep-aside step is still
  // to be done, as the step's last rename takes it away.
  const auto fresh = t.fresh(step), kept = t.kept(step), live = t.live(step);
  const auto failed = [&](const fs::path& what) {
    // Reads errno, so it has to be called straight after the call that failed.
    return std::unexpected("cannot put `" + what.string() + "` in place: " + write_error_text(errno));
  };
  if (!t.clear_way(step)) {
    return std::unexpected("a link stands in the way of `" + live.string() + "`, nothing is moved through it");
  }
  switch (step.kind) {
    case Step::Kind::add:
      if (!present(fresh)) return {};
      // Something put there meanwhile is not overwritten.
      if (present(live)) return std::unexpected("`" + live.string() + "` turned up while the update was installed");
      if (::rename(fresh.c_str(), live.c_str()) != 0) return failed(live);
      return {};
    case Step::Kind::replace:
      if (!present(fresh)) return {};
      if (is_real_folder(live)) return std::unexpected("`" + live.string() + "` turned into a folder");
      // A copy already kept is left alone: a run cut off between copy and rename has the old file
      // there, and a second run must not replace it with whatever is in place by then.
      if (!present(kept) && present(live) && !keep_old(live, kept, t.copying())) {
        return std::unexpected("cannot keep a copy of `" + live.string() + "`: " + write_error_text(errno));
      }
      // Renamed over the old one: the path never goes missing.
      if (::rename(fresh.c_str(), live.c_str()) != 0) return failed(live);
      return {};
    case Step::Kind::keep_aside: {
      if (!present(fresh)) return {};
      const auto aside = t.aside(step);
      // Two renames, so a cut-off can fall between them. The next run then finds the user's file
      // at its aside name and its old place free, skips this line and only moves the new file in.
      // If both places are taken, the step is refused below.
      if (present(live) && !present(aside) && ::rename(live.c_str(), aside.c_str()) != 0) return failed(aside);
      if (present(live)) return std::unexpected("`" + live.string() + "` turned up while the update was installed");
      if (::rename(fresh.c_str(), live.c_str()) != 0) return failed(live);
      return {};
    }
    case Step::Kind::remove:
      // A kept file means the removal is done, so a file that has since appeared at the old path
      // is left there. The old file is moved, not deleted, so that step_back can return it.
      if (!present(live) || is_real_folder(live) || present(kept)) return {};
      if (::rename(live.c_str(), kept.c_str()) != 0) return failed(kept);
      return {};
    case Step::Kind::remove_folder:
      // Kept when anything is left in it.
      if (::rmdir(live.c_str()) == 0) log_update("install: removed the folder `" + live.string() + "`");
      return {};
  }
  return {};
}

// The step undone, when it was done; false when it could not be. Only what still holds what
// the plan says is moved: anything else at its place is the user's by now and stays.
bool step_back(const Transaction& t, const Plan& plan, const Step& step) {
  const auto fresh = t.fresh(step), kept = t.kept(step), live = t.live(step);
  // A step is never done through a link, so there is nothing to undo through one.
  if (!t.clear_way(step)) {
    log_update("recovery: `" + live.string() + "` is left as it is, a link stands in its way");
    return true;
  }
  // A folder is taken as the update's without looking inside. Files the user added to it travel
  // back to "new" with it, and the clean-up then returns them to the program's folder.
  const auto ours_at_live = [&] { return is_real_folder(live) || holds(plan.staged, step.path, content_of(live)); };
  // Only a kept file of the user's own goes back into the program's folder.
  const auto kept_as_planned = [&] {
    // lstat gives the owner of the entry itself, not of a link's target.
    struct stat st {};
    if (::lstat(kept.c_str(), &st) == 0 && st.st_uid != ::geteuid()) {
      log_update("recovery: `" + kept.string() + "` belongs to another user, it is not put back");
      return false;
    }
    return holds(plan.kept, step.path, content_of(kept));
  };
  switch (step.kind) {
    case Step::Kind::add:
      // True also means there was nothing to undo: the new entry never left "new", or its place is
      // empty or holds something else by now.
      if (present(fresh) || !present(live) || !ours_at_live()) return true;
      return ::rename(live.c_str(), fresh.c_str()) == 0;
    case Step::Kind::replace:
      // With the new file still under "new", the cut-off came before the rename, perhaps after the
      // copy was made, so the old file is still in place.
      if (present(fresh) || !present(kept) || !kept_as_planned()) return true;
      return ::rename(kept.c_str(), live.c_str()) == 0;
    case Step::Kind::keep_aside: {
      const auto aside = t.aside(step);
      // The two renames are undone in reverse: first the new file leaves the place, then the
      // user's file returns to it. If the place is still taken after that, the user's file keeps
      // its aside name.
      if (!present(fresh) && present(live) && ours_at_live() && ::rename(live.c_str(), fresh.c_str()) != 0) {
        return false;
      }
      return !present(aside) || present(live) || ::rename(aside.c_str(), live.c_str()) == 0;
    }
    case Step::Kind::remove:
      if (!present(kept) || present(live) || !kept_as_planned()) return true;
      return ::rename(kept.c_str(), live.c_str()) == 0;
    case Step::Kind::remove_folder:
      // Folders are removed after the files in them and outermost last, so undoing from the end
      // makes "lib" first, then "lib/a", and only then puts their files back.
      if (!present(live)) ::mkdir(live.c_str(), 0755);
      return true;
  }
  return true;
}

}  // namespace

Judge transaction_judge(const Plan& plan, const Contents& incoming, const std::string& program) {
  // The plan and the incoming contents are held by reference and must outlive the judge; the
  // program's name is copied.
  return [&plan, &incoming, program](const fs::path& relative, const std::optional<Content>& content) {
    const auto top = relative.begin()->string();
    if (relative.parent_path().empty()) {
      return Verdict{top == kPlanFile || top == part_name(kPlanFile) || top == kDonePlanFile || top == kCopyingFile ||
                         top == part_name(marker_name(program)),
                     relative};
    }
    // Without its first part the path is the place in the program's folder: "old/lib/a.so" belongs
    // at "lib/a.so", and that is where clear_working_folder moves it if it is not ours.
    const auto below = relative.lexically_relative(top);
    const auto name = below.generic_string();
    bool ours = false;
    if (top == kNewTree) {
      // What the install unpacked is its own, whatever it holds by now (a kill may have cut a
      // file short); so are the record and the marker that came with an unpacked tree.
      ours = incoming.contains(name) || holds(plan.staged, name, content) || name == record_name(program) ||
             name == part_name(record_name(program)) || name == marker_name(program) ||
             name == part_name(marker_name(program));
    } else if (top == kOldTree) {
      // Here the content has to match, unlike under "new": a kept file that has changed since the
      // plan was made is treated as the user's and moved back.
      ours = holds(plan.kept, name, content);
    }
    return Verdict{ours, below};
  };
}

std::expected<void, std::string> check_staged(const Transaction& t, const Plan& plan, const std::string& program) {
  const fs::path staged = t.folder / kNewTree;
  // Owner and contents are checked before the program is started below, since starting it runs
  // code from this folder.
  if (auto own = Trust(t.program_dir).entries_below(staged); !own) {
    return std::unexpected("the unpacked update is not the user's own: " + own.error());
  }
  auto now = contents_below(staged);
  if (!now) return std::unexpected("the unpacked update cannot be read");
  // Only files still there are compared. One that the plan names but is missing is no error, as a
  // step already done has moved it out.
  for (const auto& [name, content] : *now) {
    if (!holds(plan.staged, name, content)) {
      return std::unexpected("`" + name + "` is not the file the update unpacked");
    }
  }
  const fs::path staged_program = staged / program;
  // No program here can mean that its step was done before the cut-off, so there is nothing left
  // to try.
  if (present(staged_program)) {
    if (auto runs = check_program(staged_program); !runs) {
      return std::unexpected("its program is not a program for this computer (" + runs.error() + ")");
    }
    log_update("recovery: starting `" + staged_program.string() + "` once in its check mode");
    if (auto starts = check_program_starts(staged_program, plan.version); !starts) {
      return std::unexpected("its program does not start on this computer (" + starts.error() + ")");
    }
  }
  return {};
}

bool undo_plan(const Transaction& t, const Plan& plan, std::size_t done) {
  bool undone = true;
  // With done = 3 this undoes steps 2, 1 and 0, and with 0 none. step_back stands before the && so
  // that one failure does not keep the earlier steps from being undone.
  for (std::size_t j = done; j-- > 0;) undone = step_back(t, plan, plan.steps[j]) && undone;
  flush_to_disk(t.program_dir);
  return undone;
}

std::expected<RunOutcome, RunFailure> run_plan(const Transaction& t, const Plan& plan, const Contents& incoming,
                                               const std::string& program, const SwapSeams& seams) {
  RunOutcome outcome;
  for (std::size_t i = 0; i < plan.steps.size(); ++i) {
    const auto& step = plan.steps[i];
    // Asked before the step runs, since the rename empties this place. In a plan run again after
    // the program went in, it is false.
    const bool program_step = step.path == program && present(t.fresh(step));
    if (auto done = step_forward(t, step); !done) {
      // The failed step is included, as it may be half done: a keep-aside step can fail after the
      // user's file was moved. For a step that did nothing, step_back finds nothing to undo.
      const bool undone = undo_plan(t, plan, i + 1);
      // Cleared only after a full undo; otherwise the plan and the kept files are still needed.
      if (undone) clear_working_folder(t.folder, t.program_dir, program, transaction_judge(plan, incoming, program));
      return std::unexpected(RunFailure{done.error(), undone});
    }
    if (program_step) outcome.program_replaced = true;
    at_step(seams, "step " + std::to_string(i + 1));
  }
  // Flushed before the plan is renamed, as its new name says that all files are in.
  flush_to_disk(t.program_dir);
  // The plan is set aside first: a cut-off from here on leaves only a folder to clear, by it.
  ::rename((t.folder / kPlanFile).c_str(), (t.folder / kDonePlanFile).c_str());
  at_step(seams, "all in");
  // Only now are the old files deleted. The result is not looked at: a folder that could not be
  // cleared does not make the install a failure.
  clear_working_folder(t.folder, t.program_dir, program, transaction_judge(plan, incoming, program));
  return outcome;
}

}  // namespace lom::updater::linux_install
