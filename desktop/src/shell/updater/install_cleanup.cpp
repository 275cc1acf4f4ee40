// Linux install: clean-up of working folders.
#include "install_cleanup.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "folder_trust.hpp"
#include "install_names.hpp"
#include "update_log.hpp"

namespace lom::updater::linux_install {

bool clear_working_folder(const fs::path& folder, const fs::path& program_dir, const std::string& program,
                          const Judge& judge) {
  std::vector<fs::path> folders, others;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    (is_real_folder(it->path()) ? folders : others).push_back(it->path());
  }
  const fs::path marker = folder / marker_name(program);
  bool left_ours = false, left_users = false, left_foreign = false;
  for (const auto& path : others) {
    if (path == marker) continue;
    const auto relative = path.lexically_relative(folder);
    const auto verdict = judge(relative, content_of(path));
    if (verdict.ours) {
      if (::unlink(path.c_str()) != 0) {
        left_ours = true;
      } else {
        log_update("clean-up: removed `" + path.string() + "`");
      }
      continue;
    }
    // Another user's: in the program's folder it would be taken for the program's, run or
    // read in this user's name, so it is not moved there.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && st.st_uid != ::geteuid()) {
      log_update("clean-up: `" + path.string() + "` belongs to another user, it is left where it is");
      left_foreign = true;
      continue;
    }
    fs::path home = program_dir / verdict.home;
    if (!make_real_folders(program_dir, verdict.home)) {
      log_update("clean-up: `" + path.string() +
                 "` is not the program's and is not moved back: a link stands in the way of `" + home.string() + "`");
      left_users = true;
      continue;
    }
    if (present(home)) home = free_name(home, kFoundLabel);
    if (::rename(path.c_str(), home.c_str()) != 0) {
      log_update("clean-up: `" + path.string() + "` is not the program's and could not be moved back: " + errno_text());
      left_users = true;
      continue;
    }
    log_update("clean-up: `" + path.string() + "` is not the program's, it was moved back to `" + home.string() + "`");
  }
  std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) { return a.native() > b.native(); });
  for (const auto& path : folders) {
    if (::rmdir(path.c_str()) == 0) log_update("clean-up: removed the folder `" + path.string() + "`");
  }
  if (left_foreign) {
    // Not moved as a whole either: what is left stays where it is, no longer marked.
    ::unlink(marker.c_str());
    log_update("clean-up: `" + folder.string() +
               "` holds files of another user, it is left there, no longer marked as the update's");
    return false;
  }
  if (left_users) {
    // No longer a working folder: kept for good, where the user sees it.
    ::unlink(marker.c_str());
    // Beside the program's folder: "lom (fișiere păstrate la actualizare)"; inside it, a
    // folder of that name.
    const fs::path shown = folder.parent_path() == program_dir
                               ? program_dir / kKeptFolderLabel
                               : fs::path(program_dir.string() + " (" + kKeptFolderLabel + ")");
    fs::path kept = shown;
    for (int n = 2; present(kept); ++n) kept = shown.string() + " " + std::to_string(n);
    if (::rename(folder.c_str(), kept.c_str()) != 0) kept = folder;
    log_update("clean-up: files that are not the program's are kept in `" + kept.string() + "`");
    return false;
  }
  if (left_ours) {
    log_update("clean-up: `" + folder.string() +
               "` was removed in part, tried again at the next start: " + errno_text());
    return false;
  }
  ::unlink(marker.c_str());
  return ::rmdir(folder.c_str()) == 0;
}

Judge sibling_judge(const Marker& marker, const std::string& program) {
  return [&marker, program](const fs::path& relative, const std::optional<Content>& content) {
    const auto name = relative.generic_string();
    // What the install was writing when it was cut off is its own, whatever it holds by now.
    const bool writing = name == part_name(record_name(program)) || name == part_name(marker_name(program)) ||
                         (marker.holds == Marker::Holds::unpacked && marker.incoming.contains(name));
    const bool ours = writing || name == record_name(program) || holds(marker.incoming, name, content) ||
                      holds(marker.before, name, content);
    return Verdict{ours, relative};
  };
}

bool remove_folder_being_marked(const fs::path& folder, const fs::path& program_dir, const std::string& program) {
  if (!only_a_marker_being_written(folder, program_dir, program)) return false;
  ::unlink((folder / part_name(marker_name(program))).c_str());
  if (::rmdir(folder.c_str()) != 0) return false;
  log_update("clean-up: removed `" + folder.string() + "`, which an install cut off had just made");
  return true;
}

void clear_stale_siblings(const fs::path& program_dir, const std::string& program) {
  const std::string name = program_dir.filename().string();
  std::error_code ec;
  std::vector<fs::path> siblings;
  for (const auto& entry : fs::directory_iterator(program_dir.parent_path(), ec)) {
    auto sibling = entry.path().filename().string();
    if (!is_sibling_of(sibling, name, kUpdateTag) && !is_sibling_of(sibling, name, kOldTag)) continue;
    if (is_real_folder(entry.path())) {
      siblings.push_back(entry.path());
    } else if (fs::is_symlink(entry.symlink_status(ec))) {
      note_left_alone(entry.path(), "is a link");
    }
  }
  for (const auto& sibling : siblings) {
    auto marker = read_marker(sibling, program_dir, program);
    if (!marker) {
      if (!remove_folder_being_marked(sibling, program_dir, program)) note_left_alone(sibling, marker.error());
      continue;
    }
    if (clear_working_folder(sibling, program_dir, program, sibling_judge(*marker, program))) {
      log_update("clean-up: removed `" + sibling.string() + "`");
    }
  }
  // What a cut-off exchange was writing in the program's folder: its marker, and the record
  // of an unpacked tree that never went in.
  const Trust trust(program_dir);
  for (const auto& stray : {marker_name(program), part_name(marker_name(program)), part_name(record_name(program))}) {
    const fs::path path = program_dir / stray;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !trust.refusal(st) && ::unlink(path.c_str()) == 0) {
      log_update("clean-up: removed `" + path.string() + "`");
    }
  }
}

}  // namespace lom::updater::linux_install
