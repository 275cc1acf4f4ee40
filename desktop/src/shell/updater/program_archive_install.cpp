// Linux install of an archive of the program (not built for Windows).
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "package_installer.hpp"
#include "update_log.hpp"
#include "zip_archive.hpp"

namespace lom::updater {
namespace fs = std::filesystem;

namespace {

// A folder beside the program's folder, removed unless kept.
class SiblingFolder {
 public:
  static std::expected<SiblingFolder, std::string> make(const fs::path& beside, const std::string& tag) {
    return make_in(beside.parent_path(), "." + beside.filename().string() + "." + tag + "-");
  }
  // A folder in `parent` whose name starts with `prefix`.
  static std::expected<SiblingFolder, std::string> make_in(const fs::path& parent, const std::string& prefix) {
    std::string pattern = (parent / (prefix + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
      return std::unexpected("cannot create a folder in `" + parent.string() + "`: " + std::strerror(errno));
    }
    return SiblingFolder(pattern);
  }
  SiblingFolder(SiblingFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  SiblingFolder& operator=(SiblingFolder&&) = delete;
  ~SiblingFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  // The folder stays, for it holds what must not be lost.
  void keep() { path_.clear(); }

 private:
  explicit SiblingFolder(fs::path path) : path_(std::move(path)) {}
  fs::path path_;
};

std::string errno_text() { return std::strerror(errno); }

constexpr std::string_view kUpdateTag = "update", kOldTag = "old";
constexpr std::size_t kTagSuffixLength = 6;  // mkdtemp's XXXXXX

bool is_sibling_of(const std::string& sibling, const std::string& program_name, std::string_view tag) {
  return sibling.starts_with("." + program_name + "." + std::string(tag) + "-");
}

// Folders left beside the program by an install that was cut off (a crash, a kill, a power loss).
void remove_stale_siblings(const fs::path& program_dir) {
  const std::string name = program_dir.filename().string();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(program_dir.parent_path(), ec)) {
    auto sibling = entry.path().filename().string();
    if (is_sibling_of(sibling, name, kUpdateTag) || is_sibling_of(sibling, name, kOldTag)) {
      std::error_code remove_error;
      fs::remove_all(entry.path(), remove_error);
      log_update("clean-up: removed `" + entry.path().string() + "`" +
                 (remove_error ? " in part: " + remove_error.message() : std::string()));
    }
  }
}

// A program in `/`, `bin` or `sbin` shares its folder with the system's programs.
bool is_own_folder(const fs::path& program_dir) {
  const auto name = program_dir.filename().string();
  return program_dir != program_dir.root_path() && !name.empty() && name != "bin" && name != "sbin";
}

// Another copy of the program may be installing or starting beside this one. Installs, the
// start's clean-up and its put-back take turns by a lock on the folder that holds the
// program's folder (a lock on the program's folder itself would move with the swap).
class ParentFolderLock {
 public:
  enum class State { held, busy, unavailable };
  explicit ParentFolderLock(const fs::path& program_dir) {
    fd_ = ::open(program_dir.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      state_ = State::held;
    } else if (errno == EWOULDBLOCK) {
      state_ = State::busy;
    }
    // Other errors: a file system without locks (some network ones); go on without.
  }
  ParentFolderLock(const ParentFolderLock&) = delete;
  ParentFolderLock& operator=(const ParentFolderLock&) = delete;
  ~ParentFolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  State state() const { return state_; }

 private:
  int fd_ = -1;
  State state_ = State::unavailable;
};

// The program folder's name when `folder` is a staging or set-aside folder of an install
// (".NAME.update-XXXXXX" or ".NAME.old-XXXXXX").
std::optional<std::string> program_name_of_sibling(const std::string& folder) {
  for (auto tag : {kUpdateTag, kOldTag}) {
    const std::string middle = "." + std::string(tag) + "-";
    auto at = folder.rfind(middle);
    if (at == std::string::npos || at < 2 || folder.front() != '.') continue;
    if (folder.size() - at - middle.size() != kTagSuffixLength) continue;
    return folder.substr(1, at - 1);
  }
  return std::nullopt;
}

// Puts the unpacked files on disk before they are swapped in, so that a power loss
// right after the swap does not leave empty files behind.
void flush_to_disk(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::syncfs(fd);
  ::close(fd);
}

void at_step(const SwapSeams& seams, std::string_view step) {
  if (seams.at_step) seams.at_step(step);
}

bool present(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

bool is_real_folder(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() == fs::file_type::directory;
}

// --- What the program owns ---------------------------------------------------------------

// Entries by their path below the program's folder, folders ending in "/".
using EntryNames = std::set<std::string>;

// The file-by-file install's working folder, inside the program's folder: the new files
// ("new"), the old ones kept until all new ones are in ("old"), and the plan.
std::string transaction_prefix(const std::string& program) { return "." + program + ".update-"; }
constexpr const char* kNewTree = "new";
constexpr const char* kOldTree = "old";
constexpr const char* kPlanFile = "plan.json";
constexpr const char* kCopyingFile = "copying";  // an old entry's copy while it is made

// Names of the program's folder the install keeps for itself.
bool is_install_name(const std::string& top, const std::string& program) {
  return top == install_record_name(program) || top.starts_with(transaction_prefix(program));
}

EntryNames package_entries(const ZipArchive& archive) {
  EntryNames names;
  for (const auto& entry : archive.entries()) {
    fs::path folder;
    for (auto it = entry.relative.begin(); it != entry.relative.end(); ++it) {
      if (std::next(it) == entry.relative.end()) break;
      folder /= *it;
      names.insert(folder.generic_string() + "/");
    }
    names.insert(entry.relative.generic_string() + (entry.directory ? "/" : ""));
  }
  return names;
}

// Calls `visit` with the name of every entry below `root` (links not followed, the install's
// own names passed over) until it answers false; false also when the folder cannot be read.
template <class Visit>
bool walk_entries(const fs::path& root, const std::string& program, Visit visit) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (ec) return false;
    auto relative = it->path().lexically_relative(root);
    if (it.depth() == 0 && is_install_name(relative.string(), program)) {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (!visit(relative.generic_string() + (is_real_folder(it->path()) ? "/" : ""))) return false;
  }
  return !ec;
}

std::optional<EntryNames> read_record(const fs::path& program_dir, const std::string& program) {
  std::ifstream in(program_dir / install_record_name(program), std::ios::binary);
  if (!in) return std::nullopt;
  auto json = nlohmann::json::parse(in, nullptr, false);
  if (!json.is_object() || !json.contains("entries") || !json["entries"].is_array()) return std::nullopt;
  EntryNames names;
  for (const auto& entry : json["entries"]) {
    if (!entry.is_string()) continue;
    auto text = entry.get<std::string>();
    // The record lies in a folder the user may write to: it names nothing outside it.
    auto relative = safe_entry_path(text);
    if (!relative || is_install_name(relative->begin()->string(), program)) continue;
    names.insert(relative->generic_string() + (text.ends_with('/') ? "/" : ""));
  }
  return names;
}

std::expected<void, std::string> write_record(const fs::path& folder, const std::string& program,
                                              const EntryNames& names) {
  nlohmann::json json{{"entries", nlohmann::json::array()}};
  for (const auto& name : names) json["entries"].push_back(name);
  std::ofstream out(folder / install_record_name(program), std::ios::binary | std::ios::trunc);
  out << json.dump(1) << '\n';
  out.close();
  if (!out) return std::unexpected("cannot write the install record in `" + folder.string() + "`");
  return {};
}

// Whether every entry of the program's folder is known as the program's; the walk stops at
// the first that is not (the folder may be the user's Downloads).
bool holds_only(const fs::path& program_dir, const std::string& program, const EntryNames& known) {
  return walk_entries(program_dir, program, [&](const std::string& name) { return known.contains(name); });
}

// --- Unpacking ---------------------------------------------------------------------------

// Unpacks the package into `folder` with the record of its entries, and makes sure that the
// program it holds can be started.
std::expected<void, std::string> stage_package(const ZipArchive& archive, const fs::path& folder,
                                               const std::string& program) {
  if (auto unpacked = archive.extract_all(folder); !unpacked) {
    return std::unexpected("the update could not be unpacked, nothing was changed: " + unpacked.error());
  }
  const fs::path staged = folder / program;
  // A package written without Unix modes (as on Windows) marks no file executable: its
  // program gets the mode unzip gives a program.
  for (const auto& entry : archive.entries()) {
    if (entry.relative == fs::path(program) && entry.mode == 0) ::chmod(staged.c_str(), 0755);
  }
  struct stat st {};
  if (::lstat(staged.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IXUSR) == 0 ||
      ::access(staged.c_str(), X_OK) != 0) {
    return std::unexpected("the update package's program `" + program +
                           "` is not marked executable and could not start, nothing was changed");
  }
  EntryNames names;
  if (!walk_entries(folder, program, [&](std::string name) { return names.insert(std::move(name)), true; })) {
    return std::unexpected("the update could not be unpacked, nothing was changed: `" + folder.string() +
                           "` cannot be read");
  }
  if (auto written = write_record(folder, program, names); !written) {
    return std::unexpected("the update could not be unpacked, nothing was changed: " + written.error());
  }
  flush_to_disk(folder);
  return {};
}

// --- The file-by-file install ------------------------------------------------------------

struct Step {
  enum class Kind { add, replace, remove, remove_folder };
  Kind kind;
  std::string path;  // below the program's folder
};

constexpr std::pair<Step::Kind, std::string_view> kStepNames[] = {
    {Step::Kind::add, "add"}, {Step::Kind::replace, "replace"}, {Step::Kind::remove, "remove"},
    {Step::Kind::remove_folder, "remove-folder"}};

struct Plan {
  std::vector<Step> steps;
};

// The steps that put the staged tree in the program's folder: entries missing there are
// moved in whole (a folder with all it holds), entries there are replaced, folders there are
// entered; then the entries of the last install that the new one lacks are moved aside.
std::expected<Plan, std::string> make_plan(const fs::path& program_dir, const fs::path& staged,
                                           const std::string& program, const EntryNames& owned) {
  Plan plan;
  std::vector<Step> program_file;  // replaced last: a start that finds it new finds all new
  std::vector<fs::path> pending{fs::path()};
  while (!pending.empty()) {
    fs::path folder = std::move(pending.back());
    pending.pop_back();
    std::vector<fs::path> children;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(staged / folder, ec)) children.push_back(entry.path().filename());
    if (ec) return std::unexpected("cannot read the unpacked update: " + ec.message());
    std::sort(children.begin(), children.end());
    for (const auto& child : children) {
      const fs::path relative = folder / child;
      const fs::path live = program_dir / relative;
      const bool new_folder = is_real_folder(staged / relative);
      if (!present(live)) {
        plan.steps.push_back({Step::Kind::add, relative.generic_string()});
      } else if (new_folder && is_real_folder(live)) {
        pending.push_back(relative);
      } else if (!new_folder && !is_real_folder(live)) {
        auto& into = relative == fs::path(program) ? program_file : plan.steps;
        into.push_back({Step::Kind::replace, relative.generic_string()});
      } else {
        return std::unexpected("the update cannot put `" + relative.generic_string() + "` in `" +
                               program_dir.string() + "`, which holds a " + (new_folder ? "file" : "folder") +
                               " of that name; nothing was changed");
      }
    }
  }
  plan.steps.insert(plan.steps.end(), program_file.begin(), program_file.end());
  // Entries of the last install that the new one lacks; only where the path below the
  // program's folder is still made of real folders (a link could lead anywhere).
  std::vector<std::string> folders;
  for (const auto& name : owned) {
    const bool folder = name.ends_with('/');
    const fs::path relative = folder ? name.substr(0, name.size() - 1) : name;
    if (present(staged / relative)) continue;
    bool through_folders = true;
    fs::path below = program_dir;
    for (const auto& part : relative.parent_path()) {
      below /= part;
      through_folders = through_folders && is_real_folder(below);
    }
    if (!through_folders || !present(program_dir / relative)) continue;
    if (folder) {
      if (is_real_folder(program_dir / relative)) folders.push_back(relative.generic_string());
    } else if (!is_real_folder(program_dir / relative)) {
      plan.steps.push_back({Step::Kind::remove, relative.generic_string()});
    }
  }
  // Deepest first; each goes only if nothing is left in it.
  std::sort(folders.rbegin(), folders.rend());
  for (auto& folder : folders) plan.steps.push_back({Step::Kind::remove_folder, std::move(folder)});
  return plan;
}

std::expected<void, std::string> write_plan(const fs::path& transaction, const Plan& plan) {
  nlohmann::json steps = nlohmann::json::array();
  for (const auto& step : plan.steps) {
    for (const auto& [kind, name] : kStepNames) {
      if (kind == step.kind) steps.push_back({std::string(name), step.path});
    }
  }
  // Written whole under another name first: a plan cut off while written is no plan.
  const fs::path part = transaction / (std::string(kPlanFile) + ".part");
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << nlohmann::json{{"steps", steps}}.dump() << '\n';
    out.close();
    if (!out) return std::unexpected("cannot write the install's plan");
  }
  int fd = ::open(part.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  if (::rename(part.c_str(), (transaction / kPlanFile).c_str()) != 0) {
    return std::unexpected("cannot write the install's plan: " + errno_text());
  }
  return {};
}

std::optional<Plan> read_plan(const fs::path& transaction) {
  std::ifstream in(transaction / kPlanFile, std::ios::binary);
  if (!in) return std::nullopt;
  auto json = nlohmann::json::parse(in, nullptr, false);
  if (!json.is_object() || !json.contains("steps") || !json["steps"].is_array()) return std::nullopt;
  Plan plan;
  for (const auto& item : json["steps"]) {
    if (!item.is_array() || item.size() != 2 || !item[0].is_string() || !item[1].is_string()) return std::nullopt;
    auto relative = safe_entry_path(item[1].get<std::string>());
    if (!relative) return std::nullopt;
    std::optional<Step::Kind> kind;
    for (const auto& [k, name] : kStepNames) {
      if (name == item[0].get<std::string>()) kind = k;
    }
    if (!kind) return std::nullopt;
    plan.steps.push_back({*kind, relative->generic_string()});
  }
  return plan;
}

// A copy of the old entry in the set-aside tree, by a second link where the file system
// has them, else by copying; made at `part` first, so that a copy cut off halfway is never
// taken for the old entry.
bool keep_old(const fs::path& live, const fs::path& kept, const fs::path& part) {
  std::error_code ec;
  fs::create_directories(kept.parent_path(), ec);
  fs::remove(part, ec);
  if (::link(live.c_str(), part.c_str()) != 0) {
    if (fs::is_symlink(fs::symlink_status(live, ec))) {
      fs::create_symlink(fs::read_symlink(live, ec), part, ec);
    } else {
      fs::copy_file(live, part, fs::copy_options::overwrite_existing, ec);
    }
    if (ec) return false;
  }
  return ::rename(part.c_str(), kept.c_str()) == 0;
}

struct Transaction {
  fs::path program_dir;
  fs::path folder;
  fs::path fresh(const Step& step) const { return folder / kNewTree / step.path; }
  fs::path kept(const Step& step) const { return folder / kOldTree / step.path; }
  fs::path live(const Step& step) const { return program_dir / step.path; }
  fs::path copying() const { return folder / kCopyingFile; }
};

// One step forward; a step already done is passed over, so a plan can be run again from
// its start after a cut-off.
std::expected<void, std::string> step_forward(const Transaction& t, const Step& step) {
  const auto fresh = t.fresh(step), kept = t.kept(step), live = t.live(step);
  const auto failed = [&](const fs::path& what) {
    return std::unexpected("cannot put `" + what.string() + "` in place: " + errno_text());
  };
  switch (step.kind) {
    case Step::Kind::add:
      if (present(fresh) && ::rename(fresh.c_str(), live.c_str()) != 0) return failed(live);
      return {};
    case Step::Kind::replace:
      if (!present(fresh)) return {};
      if (!present(kept) && present(live) && !keep_old(live, kept, t.copying())) {
        return std::unexpected("cannot keep a copy of `" + live.string() + "`");
      }
      // Renamed over the old one: the path never goes missing.
      if (::rename(fresh.c_str(), live.c_str()) != 0) return failed(live);
      return {};
    case Step::Kind::remove: {
      if (!present(live) || is_real_folder(live) || present(kept)) return {};
      std::error_code ec;
      fs::create_directories(kept.parent_path(), ec);
      if (::rename(live.c_str(), kept.c_str()) != 0) return failed(kept);
      return {};
    }
    case Step::Kind::remove_folder:
      ::rmdir(live.c_str());  // kept when anything is left in it
      return {};
  }
  return {};
}

// The step undone, when it was done; false when it could not be.
bool step_back(const Transaction& t, const Step& step) {
  const auto fresh = t.fresh(step), kept = t.kept(step), live = t.live(step);
  std::error_code ec;
  switch (step.kind) {
    case Step::Kind::add:
      return present(fresh) || !present(live) || ::rename(live.c_str(), fresh.c_str()) == 0;
    case Step::Kind::replace:
      return present(fresh) || !present(kept) || ::rename(kept.c_str(), live.c_str()) == 0;
    case Step::Kind::remove:
      return !present(kept) || present(live) || ::rename(kept.c_str(), live.c_str()) == 0;
    case Step::Kind::remove_folder:
      if (!present(live)) fs::create_directory(live, ec);
      return true;
  }
  return true;
}

struct RunOutcome {
  bool program_replaced = false;  // the program's file was renamed in by this run
};

struct RunFailure {
  std::string why;
  bool rolled_back = true;  // else the working folder and its plan stay, for the next start
};

// Runs the plan; on a failure, what was done is undone and the old files are whole again,
// and the working folder goes. When something cannot be undone, the folder stays with its
// plan, and the next start completes the install.
std::expected<RunOutcome, RunFailure> run_plan(const Transaction& t, const Plan& plan, const std::string& program,
                                               const SwapSeams& seams) {
  RunOutcome outcome;
  std::error_code ec;
  for (std::size_t i = 0; i < plan.steps.size(); ++i) {
    const auto& step = plan.steps[i];
    const bool program_step = step.path == program && present(t.fresh(step));
    if (auto done = step_forward(t, step); !done) {
      bool undone = true;
      for (std::size_t j = i + 1; j-- > 0;) undone = step_back(t, plan.steps[j]) && undone;
      flush_to_disk(t.program_dir);
      if (undone) fs::remove_all(t.folder, ec);
      return std::unexpected(RunFailure{done.error(), undone});
    }
    if (program_step) outcome.program_replaced = true;
    at_step(seams, "step " + std::to_string(i + 1));
  }
  flush_to_disk(t.program_dir);
  // The plan goes first: a cut-off from here on leaves only a folder to remove.
  fs::remove(t.folder / kPlanFile, ec);
  at_step(seams, "all in");
  fs::remove_all(t.folder, ec);
  return outcome;
}

// Completes what cut-off file-by-file installs left in the program's folder (rolled back
// when it cannot be completed) and removes their working folders. Tells whether the
// program's file was replaced.
bool settle_transactions(const fs::path& program_dir, const std::string& program) {
  bool program_replaced = false;
  std::vector<fs::path> transactions;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(program_dir, ec)) {
    if (entry.path().filename().string().starts_with(transaction_prefix(program)) &&
        is_real_folder(entry.path())) {
      transactions.push_back(entry.path());
    }
  }
  std::sort(transactions.begin(), transactions.end());
  for (const auto& folder : transactions) {
    auto plan = read_plan(folder);
    if (!plan) {
      // Cut off before anything was moved: only unpacked files to remove.
      fs::remove_all(folder, ec);
      log_update("clean-up: removed the unfinished update `" + folder.string() + "`");
      continue;
    }
    auto run = run_plan(Transaction{program_dir, folder}, *plan, program, {});
    if (run) {
      program_replaced = program_replaced || run->program_replaced;
      log_update("recovery: completed the update that was cut off in `" + program_dir.string() + "`");
    } else if (run.error().rolled_back) {
      log_update("recovery: rolled back the update that was cut off in `" + program_dir.string() + "`: " +
                 run.error().why);
    } else {
      log_update("recovery: the update that was cut off in `" + program_dir.string() +
                 "` could be neither completed nor rolled back, tried again at the next start: " + run.error().why);
    }
  }
  return program_replaced;
}

std::expected<void, std::string> install_file_by_file(const ZipArchive& archive, const fs::path& program_dir,
                                                      const std::string& program, const EntryNames& owned,
                                                      std::optional<SiblingFolder> unpacked,
                                                      const SwapSeams& seams) {
  auto transaction = SiblingFolder::make_in(program_dir, transaction_prefix(program));
  if (!transaction) return std::unexpected(transaction.error());
  const fs::path staged = transaction->path() / kNewTree;
  // The tree unpacked beside the folder for the exchange moves in, where it can.
  bool moved = unpacked && ::rename(unpacked->path().c_str(), staged.c_str()) == 0;
  if (!moved) {
    unpacked.reset();
    if (auto done = stage_package(archive, staged, program); !done) return done;
    at_step(seams, "unpacked");
  }
  auto plan = make_plan(program_dir, staged, program, owned);
  if (!plan) return std::unexpected(plan.error());
  if (auto written = write_plan(transaction->path(), *plan); !written) {
    return std::unexpected("the update could not be put in place, nothing was changed: " + written.error());
  }
  // From here on a cut-off install is completed by the next start.
  const fs::path folder = transaction->path();
  transaction->keep();
  at_step(seams, "planned");
  auto run = run_plan(Transaction{program_dir, folder}, *plan, program, seams);
  if (!run && run.error().rolled_back) {
    return std::unexpected("the update could not be put in place, nothing was changed: " + run.error().why);
  }
  if (!run) {
    return std::unexpected("the update could not be put in place (" + run.error().why +
                           ") nor wholly undone; the program's next start completes it");
  }
  return {};
}

}  // namespace

std::string install_record_name(const std::string& program_file_name) { return "." + program_file_name + ".files"; }

std::expected<void, std::string> install_program_archive(std::span<const std::uint8_t> bytes,
                                                         const InstallTarget& target, const SwapSeams& seams) {
  std::error_code ec;
  fs::path program_dir = fs::canonical(target.program_dir, ec);
  if (ec || !fs::is_directory(program_dir)) {
    return std::unexpected("the program folder `" + target.program_dir.string() + "` cannot be found");
  }
  if (!is_own_folder(program_dir)) {
    return std::unexpected("the program is not in a folder of its own (`" + program_dir.string() +
                           "`), so the update cannot replace it");
  }
  const std::string& program = target.program_file_name;

  auto archive = ZipArchive::open(bytes);
  if (!archive) return std::unexpected(archive.error());
  // A package that is not this program must not replace the program's files.
  bool has_program = false;
  for (const auto& entry : archive->entries()) {
    if (!entry.directory && !entry.symlink && entry.relative == fs::path(program)) has_program = true;
    if (is_install_name(entry.relative.begin()->string(), program)) {
      return std::unexpected("the update package holds `" + entry.name +
                             "`, a name the install keeps for itself; nothing was changed");
    }
  }
  if (!has_program) {
    return std::unexpected("the update package does not hold the program `" + program + "` at its top");
  }

  ParentFolderLock lock(program_dir);
  if (lock.state() == ParentFolderLock::State::busy) {
    return std::unexpected("another copy of the program is installing an update, nothing was changed");
  }
  remove_stale_siblings(program_dir);
  settle_transactions(program_dir, program);

  // What the program owns: what its last install put there. Without a record (the folder
  // the user unpacked) the files named by the new package are taken for the old version's,
  // and nothing else is.
  const auto record = read_record(program_dir, program);
  const EntryNames owned = record.value_or(EntryNames{});
  EntryNames known = record ? owned : package_entries(*archive);
  known.insert(install_record_name(program));
  if (record) {
    for (const auto& entry : archive->entries()) {
      const auto name = entry.relative.generic_string();
      const fs::path live = program_dir / entry.relative;
      if (entry.directory || owned.contains(name) || !present(live) || is_real_folder(live)) continue;
      return std::unexpected("the update would replace `" + live.string() +
                             "`, which the program did not put there; move it out of the program's folder "
                             "and try again, nothing was changed");
    }
  }
  const auto file_by_file = [&](std::optional<SiblingFolder> unpacked, const std::string& why) {
    log_update("install: `" + program_dir.string() + "` " + why + ", replacing the program's files one by one");
    auto done = install_file_by_file(*archive, program_dir, program, owned, std::move(unpacked), seams);
    if (done) log_update("install: the program's files in `" + program_dir.string() + "` were replaced one by one");
    return done;
  };
  if (!holds_only(program_dir, program, known)) {
    return file_by_file(std::nullopt, "holds files that are not the program's");
  }

  auto staging = SiblingFolder::make(program_dir, std::string(kUpdateTag));
  if (!staging) return std::unexpected(staging.error());
  if (auto done = stage_package(*archive, staging->path(), program); !done) return done;
  struct stat old_mode {};
  if (::stat(program_dir.c_str(), &old_mode) == 0) ::chmod(staging->path().c_str(), old_mode.st_mode & 07777);
  at_step(seams, "unpacked");

  // Swap both folders in one step; the old files end up in the staging folder, which
  // then goes away with it.
  int exchange_error = seams.exchange_error;
  if (exchange_error == 0) {
    if (::renameat2(AT_FDCWD, staging->path().c_str(), AT_FDCWD, program_dir.c_str(), RENAME_EXCHANGE) == 0) {
      // A file put in the folder while the package was unpacked went with the old folder:
      // swapped back, the program's files are replaced one by one instead.
      if (!holds_only(staging->path(), program, known)) {
        if (::renameat2(AT_FDCWD, staging->path().c_str(), AT_FDCWD, program_dir.c_str(), RENAME_EXCHANGE) == 0) {
          return file_by_file(std::move(*staging), "got files that are not the program's while it unpacked");
        }
        // The new program is in; the old folder, with those files, stays under a name the
        // start's clean-up leaves alone.
        fs::path kept = program_dir.string() + " (old files)";
        if (fs::exists(kept, ec) || ::rename(staging->path().c_str(), kept.c_str()) != 0) kept = staging->path();
        staging->keep();
        log_update("install: the old folder, which holds files that are not the program's, is kept as `" +
                   kept.string() + "`");
        return {};
      }
      flush_to_disk(program_dir.parent_path());
      at_step(seams, "exchanged");
      log_update("install: the folder `" + program_dir.string() + "` was exchanged for the new one");
      return {};
    }
    exchange_error = errno;
  }
  if (exchange_error != EINVAL && exchange_error != ENOSYS && exchange_error != ENOTSUP && exchange_error != EXDEV) {
    return std::unexpected("the update could not be put in place, nothing was changed: " +
                           std::string(std::strerror(exchange_error)));
  }
  // A file system without the exchange (FUSE, some network ones): the folder would go
  // missing between two renames, so the files are replaced one by one instead.
  return file_by_file(std::move(*staging),
                      "cannot be exchanged whole (" + std::string(std::strerror(exchange_error)) + ")");
}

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
    remove_stale_siblings(folder);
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
    if (is_sibling_of(entry.path().filename().string(), *program_name, kOldTag) &&
        fs::is_regular_file(fs::symlink_status(entry.path() / running.program_file_name, ec))) {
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
