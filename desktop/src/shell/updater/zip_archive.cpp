/*
 * Opens a ZIP archive held in memory and unpacks it below one folder, turning away names and links
 * that lead out of it. ZipArchive::open checks the name of each entry before anything is written,
 * and extract and read then work from the entries it recorded, both pulling bytes through
 * read_entry. extract looks at one entry against what is already on disk; extract_all runs it in
 * archive order and afterwards follows the finished links together. Failures come back as text,
 * and what was unpacked before one stays on disk for the caller to remove.
 */
#include "zip_archive.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

#include <zip.h>

namespace lom::updater {
namespace fs = std::filesystem;

namespace {

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// With a sink the bytes go there in pieces of up to 64 KiB and the returned string stays empty;
// without one the whole entry is gathered in memory.
std::expected<std::string, std::string> read_entry(zip* archive, const ZipArchive::Entry& entry,
                                                   std::ofstream* sink) {
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, entry.index, 0));
  if (!file) return std::unexpected("cannot read `" + entry.name + "` from the package: " + zip_strerror(archive));
  std::string kept;
  char buffer[64 * 1024];
  while (true) {
    zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      // Also where a damaged entry (a wrong checksum) shows.
      return std::unexpected("cannot read `" + entry.name + "` from the package: " +
                             zip_file_strerror(file.get()));
    }
    if (n == 0) break;
    if (sink) {
      // A stream need not set errno when it fails. Cleared first, a leftover value cannot be
      // reported as the cause, and write_error_text turns 0 into a general message.
      errno = 0;
      sink->write(buffer, n);
      if (!*sink) return std::unexpected("cannot write `" + entry.name + "`: " + write_error_text(errno));
    } else {
      kept.append(buffer, static_cast<std::size_t>(n));
    }
  }
  return kept;
}

// Counts depth by the text alone, without looking at the disk. From "a/b" the target "../../x"
// goes 2, 1, 0, 1 and passes; a third ".." would reach -1. Links met on the way count as plain
// folders here, which is why resolves_below walks them again later.
bool stays_below(const fs::path& link_parent, const fs::path& target) {
  if (target.is_absolute()) return false;
  int depth = 0;
  for (const auto& part : link_parent) {
    if (!part.empty() && part != ".") ++depth;
  }
  for (const auto& part : target) {
    if (part == "..") {
      // Tested at each step, not at the end: from "a", "../../x/y" ends at depth 1 again but has
      // been above the root on the way.
      if (--depth < 0) return false;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
  }
  return true;
}

enum class LinkWalk { below, outside, loop };

// Follows a link of the unpacked package as the system would, through the links unpacked
// with it, and tells whether it stays below root. Links one by one may each stay inside
// ("d" -> ".", "e" -> "d/..") while together they point above it.
LinkWalk resolves_below(const fs::path& root, const fs::path& link) {
  constexpr int kMostLinks = 40;  // as the system's own limit on links followed
  // Holds real folder names, since a link is replaced by its target before it gets here; that is
  // what makes pop_back the right answer to "..". The link's own parents qualify because extract
  // refuses entries below a link.
  std::vector<fs::path> at;       // where the walk is, below root
  for (const auto& part : link.parent_path()) at.push_back(part);
  std::vector<fs::path> pending;  // what is left to walk, last part first
  auto push_target = [&pending](const fs::path& target) {
    std::vector<fs::path> parts(target.begin(), target.end());
    // Pushed in reverse so the target's first part is popped first, ahead of what was left of the
    // path that led to this link.
    pending.insert(pending.end(), parts.rbegin(), parts.rend());
  };
  std::error_code ec;
  auto target = fs::read_symlink(root / link, ec);
  if (ec || target.is_absolute()) return LinkWalk::outside;
  push_target(target);
  int followed = 1;
  while (!pending.empty()) {
    fs::path part = std::move(pending.back());
    pending.pop_back();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // With "d" -> "." and "e" -> "d/..", walking "e" replaces "d" by ".", which adds nothing to
      // `at`, so the ".." finds it empty. stays_below had counted "d" as one level down and let it
      // pass.
      if (at.empty()) return LinkWalk::outside;
      at.pop_back();
      continue;
    }
    fs::path here = root;
    for (const auto& p : at) here /= p;
    here /= part;
    // A name that does not exist is no link either and is taken as an ordinary part, so a dangling
    // link can still count as below.
    if (!fs::is_symlink(fs::symlink_status(here, ec))) {
      at.push_back(std::move(part));
      continue;
    }
    // The starting link counts as the first, so the 41st ends the walk. Without the limit "a" ->
    // "b" and "b" -> "a" would refill `pending` forever.
    if (++followed > kMostLinks) return LinkWalk::loop;
    target = fs::read_symlink(here, ec);
    if (ec || target.is_absolute()) return LinkWalk::outside;
    // The link's own name was not added to `at`, so its target is walked from the folder that
    // holds the link.
    push_target(target);
  }
  return LinkWalk::below;
}

}  // namespace

// Discarding closes the archive without writing anything back.
void ZipArchive::Closer::operator()(zip* archive) const { zip_discard(archive); }

std::string write_error_text(int error) {
  if (error == 0) return "the write failed";
#if defined(EDQUOT)
  // A used-up quota is told to the user as a full disk.
  if (error == EDQUOT) error = ENOSPC;
#endif
  if (error == ENOSPC) return "the disk is full (" + std::string(std::strerror(error)) + ")";
  return std::strerror(error);
}

std::expected<std::string, std::string> ZipArchive::read(const Entry& entry) const {
  return read_entry(archive_.get(), entry, nullptr);
}

// Rebuilds the path from its parts: "a//./b/" becomes "a/b". A ".." is refused even where it would
// stay inside, as in "a/../b", and so is a name with nothing left, such as "./".
std::optional<fs::path> safe_entry_path(std::string_view name) {
  while (!name.empty() && name.back() == '/') name.remove_suffix(1);
  // Trailing slashes are already gone, so "/" arrives here empty. A backslash separates folders on
  // Windows and could hide a ".." from the split on '/' below.
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  fs::path path;
  std::size_t start = 0;
  while (start <= name.size()) {
    auto slash = name.find('/', start);
    auto part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    start = slash == std::string_view::npos ? name.size() + 1 : slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return std::nullopt;
    path /= std::string(part);
  }
  if (path.empty()) return std::nullopt;
  return path;
}

std::expected<ZipArchive, std::string> ZipArchive::open(std::span<const std::uint8_t> bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer; it reads from the caller's bytes for as long as the
  // archive is open.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return std::unexpected("the update package cannot be read: " + text);
  }
  zip* raw = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!raw) {
    // zip_open_from_source takes over the source only when it succeeds, so a failed open has to
    // free it here.
    zip_source_free(source);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return std::unexpected("the update package is not a valid ZIP archive: " + text);
  }
  zip_error_fini(&error);

  ZipArchive archive;
  // From here the archive owns the handle, and the early returns below close it.
  archive.archive_.reset(raw);
  zip_int64_t count = zip_get_num_entries(raw, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(raw, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (!name) return std::unexpected("the update package has an unreadable entry name");
    Entry entry;
    entry.index = static_cast<std::uint64_t>(i);
    entry.name = name;
    auto relative = safe_entry_path(entry.name);
    // One bad name refuses the whole package, before anything is unpacked.
    if (!relative) return std::unexpected("the update package holds an unsafe path `" + entry.name + "`");
    entry.relative = *relative;
    entry.directory = entry.name.ends_with('/');
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(raw, entry.index, 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX) {
      // The Unix file type and mode, spelled out: Windows headers lack S_ISLNK.
      constexpr unsigned kTypeMask = 0170000, kLink = 0120000, kDirectory = 0040000;
      // The upper 16 bits hold the Unix mode: 0x81ED0000 gives 0100755, a regular file with mode
      // 0755. Entries from other systems skip this and keep mode 0.
      unsigned st_mode = attributes >> 16;
      entry.mode = st_mode & 07777;
      entry.symlink = (st_mode & kTypeMask) == kLink;
      if ((st_mode & kTypeMask) == kDirectory) entry.directory = true;
    }
    if (entry.symlink && entry.directory) return std::unexpected("the update package holds a bad entry `" + entry.name + "`");
    archive.entries_.push_back(std::move(entry));
  }
  return archive;
}

std::expected<void, std::string> ZipArchive::extract(const Entry& entry, const fs::path& root) const {
  std::error_code ec;
  fs::path target = root / entry.relative;
  // Nothing goes through a link of the package: a link to "." makes the next
  // entry's link reach further up than its name shows.
  fs::path below = root;
  for (const auto& part : entry.relative.parent_path()) {
    below /= part;
    if (fs::is_symlink(fs::symlink_status(below, ec))) {
      return std::unexpected("the update package holds `" + entry.name + "` below a link");
    }
  }
  // A folder that exists already is accepted, since an earlier file may have made it. The stored
  // mode is not applied to folders.
  if (entry.directory) {
    fs::create_directories(target, ec);
    if (ec) return std::unexpected("cannot create `" + target.string() + "`: " + ec.message());
    return {};
  }
  fs::create_directories(target.parent_path(), ec);
  if (ec) return std::unexpected("cannot create `" + target.parent_path().string() + "`: " + ec.message());
  // symlink_status does not follow links, so a dangling link under this name also counts as taken.
  // Otherwise opening the file for writing would go through the link.
  if (fs::symlink_status(target, ec).type() != fs::file_type::not_found) {
    return std::unexpected("the update package holds `" + entry.name + "` twice");
  }
  if (entry.symlink) {
    auto link = read_entry(archive_.get(), entry, nullptr);
    if (!link) return std::unexpected(link.error());
    if (!stays_below(entry.relative.parent_path(), fs::path(*link))) {
      return std::unexpected("the update package holds a link `" + entry.name + "` that points outside it");
    }
    fs::create_symlink(*link, target, ec);
    if (ec) return std::unexpected("cannot create the link `" + target.string() + "`: " + ec.message());
    return {};
  }
  {
    errno = 0;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) return std::unexpected("cannot write `" + target.string() + "`: " + write_error_text(errno));
    auto written = read_entry(archive_.get(), entry, &out);
    if (!written) return std::unexpected(written.error());
    // A full disk may show only when the last bytes are written out.
    errno = 0;
    out.close();
    if (!out) return std::unexpected("cannot write `" + target.string() + "`: " + write_error_text(errno));
  }
  // The mask drops the setuid, setgid and sticky bits: 04755 becomes 0755. An entry without a mode
  // gets 0644. Set after the file is closed, so a read-only mode cannot hinder the writing.
  fs::permissions(target, static_cast<fs::perms>(entry.mode ? entry.mode & 0777 : 0644), ec);
  if (ec) return std::unexpected("cannot set the permissions of `" + target.string() + "`: " + ec.message());
  return {};
}

// Stops at the first entry that fails, and `after_each` is not called for that one. It does run
// before the links are judged together, so a call to it does not mean the package was accepted.
std::expected<void, std::string> ZipArchive::extract_all(const fs::path& root,
                                                         const std::function<void(const Entry&)>& after_each) const {
  for (const auto& entry : entries_) {
    if (auto done = extract(entry, root); !done) return done;
    if (after_each) after_each(entry);
  }
  // Judged once every entry is in place: a later entry may turn a name that an earlier
  // link goes through into a link.
  for (const auto& entry : entries_) {
    if (!entry.symlink) continue;
    switch (resolves_below(root, entry.relative)) {
      case LinkWalk::below:
        break;
      case LinkWalk::outside:
        return std::unexpected("the update package holds a link `" + entry.name +
                               "` that, through its other links, points outside it");
      case LinkWalk::loop:
        return std::unexpected("the update package holds a link `" + entry.name +
                               "` that loops back on itself through its links");
    }
  }
  return {};
}

}  // namespace lom::updater
