// Linux install of an archive of the program (not built for Windows): the two ways the new
// files go in, the whole folder exchanged in one step or the files replaced one by one.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "file_content.hpp"
#include "folder_trust.hpp"
#include "install_cleanup.hpp"
#include "install_names.hpp"
#include "install_plan.hpp"
#include "install_record.hpp"
#include "install_recovery.hpp"
#include "package_installer.hpp"
#include "program_check.hpp"
#include "update_log.hpp"
#include "working_folder.hpp"
#include "zip_archive.hpp"

namespace lom::updater {

namespace {

using namespace linux_install;

// Unpacks the package into `folder` with the record of its entries, and makes sure that the
// program it holds is a program this machine can start: its file, then the program started
// once in its check mode, from the unpacked tree, where it finds its libraries as it will.
std::expected<void, std::string> stage_package(const ZipArchive& archive, const fs::path& folder,
                                               const fs::path& program_dir, const std::string& program,
                                               const std::string& version, const SwapSeams& seams) {
  log_update("install: unpacking the update into `" + folder.string() + "`");
  if (auto unpacked = archive.extract_all(
          folder,
          [&](const ZipArchive::Entry& entry) { at_step(seams, "unpacked " + entry.relative.generic_string()); });
      !unpacked) {
    return std::unexpected("the update could not be unpacked, nothing was changed: " + unpacked.error());
  }
  // What it unpacked is used again only while no one else may write it.
  Trust(program_dir).restrict_below(folder);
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
  if (auto runs = check_program(staged); !runs) {
    return std::unexpected("the update package's program `" + program + "` is not a program for this computer (" +
                           runs.error() + "), nothing was changed");
  }
  log_update("install: starting `" + staged.string() + "` once in its check mode");
  const auto limit = seams.start_check_limit.count() > 0 ? seams.start_check_limit : kStartCheckLimit;
  if (auto starts = check_program_starts(staged, version, limit); !starts) {
    return std::unexpected("the update package's program `" + program + "` does not start on this computer (" +
                           starts.error() + "), nothing was changed");
  }
  log_update("install: the new program started and said it is version " + version);
  if (auto written = write_record(folder, program, [&] { at_step(seams, "recording"); }); !written) {
    return std::unexpected("the update could not be unpacked, nothing was changed: " + written.error());
  }
  flush_to_disk(folder);
  return {};
}

std::expected<void, std::string> install_file_by_file(const ZipArchive& archive, const Ownership& ownership,
                                                      const std::string& package, const std::string& version,
                                                      std::optional<WorkFolder> unpacked, const SwapSeams& seams) {
  const auto& program_dir = ownership.program_dir;
  const auto& program = ownership.program;
  auto transaction = WorkFolder::make_in(program_dir, transaction_prefix(program), program_dir, program,
                                         {package, ownership.incoming, {}, Marker::Holds::unpacked}, seams);
  if (!transaction) {
    return std::unexpected("the update could not be unpacked, nothing was changed: " + transaction.error());
  }
  const fs::path staged = transaction->path() / kNewTree;
  // The tree unpacked beside the folder for the exchange moves in, where it can, with its
  // marker: unmarked, a cut-off here would leave it beside the folder for good.
  bool moved = false;
  if (unpacked) {
    moved = ::rename(unpacked->path().c_str(), staged.c_str()) == 0;
    if (moved) {
      unpacked->keep();
      at_step(seams, "moved");
      ::unlink((staged / marker_name(program)).c_str());
    }
    unpacked.reset();
  }
  if (!moved) {
    if (auto done = stage_package(archive, staged, program_dir, program, version, seams); !done) return done;
    at_step(seams, "unpacked");
  }
  auto plan = make_plan(ownership, staged);
  if (!plan) return std::unexpected(plan.error());
  plan->package = package;
  plan->version = version;
  auto staged_contents = contents_below(staged);
  if (!staged_contents)
    return std::unexpected("the update could not be unpacked, nothing was changed: `" + staged.string() +
                           "` cannot be read");
  plan->staged = std::move(*staged_contents);
  if (auto written = write_plan(transaction->path(), *plan, [&] { at_step(seams, "planning"); }); !written) {
    return std::unexpected("the update could not be put in place, nothing was changed: " + written.error());
  }
  // From here on a cut-off install is completed by the next start.
  const fs::path folder = transaction->path();
  transaction->keep();
  at_step(seams, "planned");
  auto run = run_plan(Transaction{program_dir, folder}, *plan, ownership.incoming, program, seams);
  if (!run && run.error().rolled_back) {
    return std::unexpected("the update could not be put in place, nothing was changed: " + run.error().why);
  }
  if (!run) {
    return std::unexpected("the update could not be put in place (" + run.error().why +
                           ") nor wholly undone; the program's next start completes it");
  }
  for (const auto& step : plan->steps) {
    if (step.kind == Step::Kind::keep_aside) {
      log_update("install: `" + (program_dir / step.path).string() + "` was not the program's; it is kept as `" +
                 (program_dir / step.aside).string() + "`");
    }
  }
  return {};
}

}  // namespace

std::string install_record_name(const std::string& program_file_name) { return record_name(program_file_name); }

std::expected<void, std::string> install_program_archive(std::span<const std::uint8_t> bytes,
                                                         const std::string& version, const InstallTarget& target,
                                                         const SwapSeams& seams) {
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
  // Before anything is unpacked: a folder that cannot be written cannot be updated.
  if (!can_write_folder(program_dir)) {
    return std::unexpected("the program's folder `" + program_dir.string() + "` cannot be written (" + errno_text() +
                           "), so the update cannot replace the program; nothing was changed");
  }
  clear_stale_siblings(program_dir, program);
  settle_transactions(program_dir, program);

  auto incoming = package_contents(*archive);
  if (!incoming) return std::unexpected(incoming.error());
  Ownership ownership{program_dir, program, read_record(program_dir, program), std::move(*incoming),
                      package_entries(*archive)};
  const std::string package = sha256_of(bytes);
  // With a record that proves what the program wrote, a file of the user's where the new
  // version brings one of that name is not replaced.
  if (ownership.proven_record()) {
    for (const auto& entry : archive->entries()) {
      const auto name = entry.relative.generic_string();
      const fs::path live = program_dir / entry.relative;
      if (entry.directory || !present(live) || is_real_folder(live) || ownership.is_programs(name)) continue;
      return std::unexpected(ownership.refusal_to_replace(name));
    }
  }
  const auto file_by_file = [&](std::optional<WorkFolder> unpacked, const std::string& why) {
    log_update("install: `" + program_dir.string() + "` " + why + ", replacing the program's files one by one");
    auto done = install_file_by_file(*archive, ownership, package, version, std::move(unpacked), seams);
    if (done) log_update("install: the program's files in `" + program_dir.string() + "` were replaced one by one");
    return done;
  };
  Contents before;
  if (!holds_only(ownership, before)) return file_by_file(std::nullopt, "holds files that are not the program's");
  if (!can_write_folder(program_dir.parent_path())) {
    return file_by_file(std::nullopt, "cannot be exchanged whole (its parent folder cannot be written)");
  }

  const Marker marker{package, ownership.incoming, before, Marker::Holds::unpacked};
  auto staging = WorkFolder::make_in(program_dir.parent_path(),
                                     "." + program_dir.filename().string() + "." + std::string(kUpdateTag) + "-",
                                     program_dir, program, marker, seams);
  if (!staging) return std::unexpected("the update could not be unpacked, nothing was changed: " + staging.error());
  if (auto done = stage_package(*archive, staging->path(), program_dir, program, version, seams); !done) return done;
  struct stat old_mode {};
  if (::stat(program_dir.c_str(), &old_mode) == 0) ::chmod(staging->path().c_str(), old_mode.st_mode & 07777);
  // The old folder carries a marker too, so that once exchanged it is known as a working
  // folder, one whose files are the program's only while they hold what they held.
  Marker old_folder = marker;
  old_folder.holds = Marker::Holds::old_folder;
  const fs::path stray_marker = program_dir / marker_name(program);
  if (auto marked = write_marker(program_dir, program_dir, program, old_folder,
                                 [&] { at_step(seams, "marking the old folder"); });
      !marked) {
    return std::unexpected("the update could not be put in place, nothing was changed: " + marked.error());
  }
  at_step(seams, "unpacked");

  // Swap both folders in one step; the old files end up in the staging folder, which is
  // then cleared.
  int exchange_error = seams.exchange_error;
  if (exchange_error == 0) {
    if (::renameat2(AT_FDCWD, staging->path().c_str(), AT_FDCWD, program_dir.c_str(), RENAME_EXCHANGE) == 0) {
      at_step(seams, "exchanged");
      // A file put in the folder while the package was unpacked went with the old folder:
      // swapped back, the program's files are replaced one by one instead.
      const fs::path old_tree = staging->path();
      const bool only_known = walk_entries(old_tree, program, [&](const std::string& name) {
        if (name.ends_with('/')) return ownership.is_programs(name);
        return holds(before, name, content_of(old_tree / name));
      });
      if (!only_known) {
        if (::renameat2(AT_FDCWD, staging->path().c_str(), AT_FDCWD, program_dir.c_str(), RENAME_EXCHANGE) == 0) {
          ::unlink(stray_marker.c_str());
          return file_by_file(std::move(*staging), "got files that are not the program's while it unpacked");
        }
        // The new program is in; the user's files of the old folder are moved back beside it.
      }
      ::unlink(stray_marker.c_str());
      flush_to_disk(program_dir.parent_path());
      staging->keep();
      if (clear_working_folder(old_tree, program_dir, program, sibling_judge(old_folder, program))) {
        log_update("install: the folder `" + program_dir.string() + "` was exchanged for the new one");
      }
      return {};
    }
    exchange_error = errno;
  }
  ::unlink(stray_marker.c_str());
  if (exchange_error != EINVAL && exchange_error != ENOSYS && exchange_error != ENOTSUP && exchange_error != EXDEV) {
    return std::unexpected("the update could not be put in place, nothing was changed: " +
                           write_error_text(exchange_error));
  }
  // A file system without the exchange (FUSE, some network ones): the folder would go
  // missing between two renames, so the files are replaced one by one instead.
  return file_by_file(std::move(*staging),
                      "cannot be exchanged whole (" + std::string(std::strerror(exchange_error)) + ")");
}

}  // namespace lom::updater
