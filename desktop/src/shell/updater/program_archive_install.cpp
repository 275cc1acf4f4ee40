// Linux install of an archive of the program (not built for Windows).
#include <elf.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>
#include <sodium.h>

#include "package_installer.hpp"
#include "update_log.hpp"
#include "zip_archive.hpp"

namespace lom::updater {
namespace fs = std::filesystem;

namespace {

std::string errno_text() { return std::strerror(errno); }

bool present(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

bool is_real_folder(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() == fs::file_type::directory;
}

// Whether nothing on the way from `base` to `relative` is a link or a file: a link could
// lead anywhere. A folder missing on the way leads nowhere.
bool through_real_folders(const fs::path& base, const fs::path& relative) {
  fs::path below = base;
  for (const auto& part : relative.parent_path()) {
    below /= part;
    if (!present(below)) return true;
    if (!is_real_folder(below)) return false;
  }
  return true;
}

// Makes the folders on the way from `base` to `relative` (itself not), never through a link.
bool make_real_folders(const fs::path& base, const fs::path& relative) {
  fs::path below = base;
  for (const auto& part : relative.parent_path()) {
    below /= part;
    if (!present(below)) ::mkdir(below.c_str(), 0755);
    if (!is_real_folder(below)) return false;
  }
  return true;
}

// "README.txt (înainte de actualizare)", numbered when that name is taken too.
fs::path free_name(const fs::path& path, const std::string& label) {
  for (int n = 1;; ++n) {
    fs::path candidate = path.string() + " (" + label + (n > 1 ? " " + std::to_string(n) : "") + ")";
    if (!present(candidate)) return candidate;
  }
}

constexpr const char* kBeforeUpdateLabel = "înainte de actualizare";  // a file of the user's the update needed the name of
constexpr const char* kFoundLabel = "păstrat la actualizare";         // a file found in a working folder
constexpr const char* kKeptFolderLabel = "fișiere păstrate la actualizare";

// Writes a small file whole: under another name first, so that a write cut off is no file.
std::expected<void, std::string> write_whole(const fs::path& path, const std::string& text) {
  const fs::path part = path.string() + ".part";
  ::unlink(part.c_str());
  int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return std::unexpected("cannot write `" + path.string() + "`: " + write_error_text(errno));
  const char* data = text.data();
  std::size_t left = text.size();
  int error = 0;
  while (left > 0 && error == 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
    } else {
      data += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(part.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(part.c_str());
    return std::unexpected("cannot write `" + path.string() + "`: " + write_error_text(error));
  }
  return {};
}

std::optional<nlohmann::json> read_json(const fs::path& path) {
  // Only a file of its own: a link could make another file speak for it.
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  auto json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  return json;
}

// --- What a file holds -------------------------------------------------------------------

// A file by its size and SHA-256, a link by its target.
struct Content {
  std::uint64_t size = 0;
  std::string sha256;
  std::optional<std::string> link;
  bool operator==(const Content&) const = default;
};
// By path below a folder.
using Contents = std::map<std::string, Content>;

std::string hex_of(const unsigned char* bytes, std::size_t length) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

class Sha256 {
 public:
  Sha256() {
    [[maybe_unused]] const int ready = sodium_init();  // hashing works whatever it answers
    crypto_hash_sha256_init(&state_);
  }
  void add(const void* data, std::size_t length) {
    crypto_hash_sha256_update(&state_, static_cast<const unsigned char*>(data), length);
  }
  std::string hex() {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&state_, digest);
    return hex_of(digest, sizeof digest);
  }

 private:
  crypto_hash_sha256_state state_{};
};

std::string sha256_of(std::span<const std::uint8_t> bytes) {
  Sha256 sha;
  sha.add(bytes.data(), bytes.size());
  return sha.hex();
}

Content content_of_bytes(std::string_view bytes) {
  Sha256 sha;
  sha.add(bytes.data(), bytes.size());
  return Content{bytes.size(), sha.hex(), std::nullopt};
}

// None for what is neither a file nor a link, or cannot be read.
std::optional<Content> content_of(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  if (S_ISLNK(st.st_mode)) {
    std::error_code ec;
    auto target = fs::read_symlink(path, ec);
    if (ec) return std::nullopt;
    return Content{0, "", target.string()};
  }
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  Sha256 sha;
  std::uint64_t size = 0;
  char buffer[64 * 1024];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    sha.add(buffer, static_cast<std::size_t>(n));
    size += static_cast<std::uint64_t>(n);
  }
  ::close(fd);
  return Content{size, sha.hex(), std::nullopt};
}

bool holds(const Contents& contents, const std::string& name, const std::optional<Content>& now) {
  auto it = contents.find(name);
  return now && it != contents.end() && it->second == *now;
}

nlohmann::json content_json(const Content& content) {
  if (content.link) return {{"link", *content.link}};
  return {{"size", content.size}, {"sha256", content.sha256}};
}

std::optional<Content> content_from_json(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  if (json.contains("link")) {
    if (!json["link"].is_string()) return std::nullopt;
    return Content{0, "", json["link"].get<std::string>()};
  }
  if (!json.contains("size") || !json["size"].is_number_unsigned() || !json.contains("sha256") ||
      !json["sha256"].is_string()) {
    return std::nullopt;
  }
  auto sha = json["sha256"].get<std::string>();
  if (sha.size() != 2 * crypto_hash_sha256_BYTES ||
      sha.find_first_not_of("0123456789abcdef") != std::string::npos) {
    return std::nullopt;
  }
  return Content{json["size"].get<std::uint64_t>(), sha, std::nullopt};
}

nlohmann::json contents_json(const Contents& contents) {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [name, content] : contents) json[name] = content_json(content);
  return json;
}

// Only names that stay below the folder they are read for.
std::optional<Contents> contents_from_json(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  Contents contents;
  for (const auto& [name, value] : json.items()) {
    auto relative = safe_entry_path(name);
    auto content = content_from_json(value);
    if (!relative || !content || relative->generic_string() != name) return std::nullopt;
    contents[name] = *content;
  }
  return contents;
}

// Every file and link below `root` (links not followed) but those `skip` names; none when
// the folder cannot be read.
std::optional<Contents> contents_below(const fs::path& root,
                                       const std::function<bool(const fs::path&)>& skip = {}) {
  Contents contents;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (ec) return std::nullopt;
    auto relative = it->path().lexically_relative(root);
    if (skip && skip(relative)) {
      if (is_real_folder(it->path())) it.disable_recursion_pending();
      continue;
    }
    if (is_real_folder(it->path())) continue;
    auto content = content_of(it->path());
    if (!content) return std::nullopt;
    contents[relative.generic_string()] = *content;
  }
  if (ec) return std::nullopt;
  return contents;
}

// The file's first bytes say it is a program of this system and processor (an ELF
// executable or position-independent executable for this machine).
bool is_native_executable(const fs::path& file) {
#if defined(__x86_64__)
  constexpr std::uint16_t kMachine = EM_X86_64;
#elif defined(__aarch64__)
  constexpr std::uint16_t kMachine = EM_AARCH64;
#elif defined(__i386__)
  constexpr std::uint16_t kMachine = EM_386;
#elif defined(__arm__)
  constexpr std::uint16_t kMachine = EM_ARM;
#elif defined(__riscv)
  constexpr std::uint16_t kMachine = EM_RISCV;
#elif defined(__powerpc64__)
  constexpr std::uint16_t kMachine = EM_PPC64;
#elif defined(__s390x__)
  constexpr std::uint16_t kMachine = EM_S390;
#else
#error "the machine code of this processor is not known to the updater"
#endif
  constexpr bool kLittle = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
  unsigned char header[EI_NIDENT + 4] = {};
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t n = ::read(fd, header, sizeof header);
  ::close(fd);
  if (n != static_cast<ssize_t>(sizeof header)) return false;
  const auto half = [&](std::size_t at) {
    return static_cast<std::uint16_t>(kLittle ? header[at] | header[at + 1] << 8 : header[at] << 8 | header[at + 1]);
  };
  const std::uint16_t type = half(EI_NIDENT), machine = half(EI_NIDENT + 2);
  return std::memcmp(header, ELFMAG, SELFMAG) == 0 &&
         header[EI_CLASS] == (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) &&
         header[EI_DATA] == (kLittle ? ELFDATA2LSB : ELFDATA2MSB) && header[EI_VERSION] == EV_CURRENT &&
         (type == ET_EXEC || type == ET_DYN) && machine == kMachine;
}

// Whether this process may make and remove entries in the folder (as the user it runs as
// sees it; an administrator sees every folder writable but one on a read-only disk).
bool can_write_folder(const fs::path& folder) {
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// --- Names of the install ----------------------------------------------------------------

// Entries by their path below the program's folder, folders ending in "/".
using EntryNames = std::set<std::string>;

constexpr std::string_view kUpdateTag = "update", kOldTag = "old";
constexpr std::size_t kTagSuffixLength = 6;  // mkdtemp's XXXXXX

bool is_sibling_of(const std::string& sibling, const std::string& program_name, std::string_view tag) {
  return sibling.starts_with("." + program_name + "." + std::string(tag) + "-");
}

// The file-by-file install's working folder, inside the program's folder: the new files
// ("new"), the old ones kept until all new ones are in ("old"), and the plan.
std::string transaction_prefix(const std::string& program) { return "." + program + ".update-"; }
constexpr const char* kNewTree = "new";
constexpr const char* kOldTree = "old";
constexpr const char* kPlanFile = "plan.json";
constexpr const char* kDonePlanFile = "done.json";  // the plan once all is in: what is left to clear
constexpr const char* kCopyingFile = "copying";  // an old entry's copy while it is made

// The file that marks a working folder as this program's, at its top.
std::string marker_name(const std::string& program) { return "." + program + ".update-folder"; }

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

// What the package's files and links hold, by their path in it.
std::expected<Contents, std::string> package_contents(const ZipArchive& archive) {
  Contents contents;
  for (const auto& entry : archive.entries()) {
    if (entry.directory) continue;
    auto bytes = archive.read(entry);
    if (!bytes) return std::unexpected("the update could not be unpacked, nothing was changed: " + bytes.error());
    Content content = content_of_bytes(*bytes);
    if (entry.symlink) content = Content{0, "", *bytes};
    contents[entry.relative.generic_string()] = content;
  }
  return contents;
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

// --- The record of what the last install put there ---------------------------------------

struct Record {
  Contents files;                 // as written by the install
  EntryNames folders;             // "name/"
  bool proves_content = false;    // false: a record of an older version, names only
};

constexpr int kRecordFormat = 2;  // files with their size and SHA-256

std::optional<Record> read_record(const fs::path& program_dir, const std::string& program) {
  auto json = read_json(program_dir / install_record_name(program));
  if (!json || !json->is_object() || !json->contains("entries") || !(*json)["entries"].is_array()) {
    return std::nullopt;
  }
  Record record;
  record.proves_content = json->value("format", 0) == kRecordFormat;
  // The record lies in a folder the user may write to: it names nothing outside it.
  const auto usable = [&](const std::string& text) -> std::optional<fs::path> {
    auto relative = safe_entry_path(text);
    if (!relative || is_install_name(relative->begin()->string(), program)) return std::nullopt;
    return relative;
  };
  for (const auto& entry : (*json)["entries"]) {
    if (entry.is_string()) {
      // A folder; a file named without its content (an older version's record) proves nothing.
      auto text = entry.get<std::string>();
      auto relative = usable(text);
      if (relative && text.ends_with('/')) record.folders.insert(relative->generic_string() + "/");
      continue;
    }
    if (!record.proves_content || !entry.is_object() || !entry.contains("path") || !entry["path"].is_string()) {
      continue;
    }
    auto relative = usable(entry["path"].get<std::string>());
    auto content = content_from_json(entry);
    if (relative && content) record.files[relative->generic_string()] = *content;
  }
  return record;
}

// The record of the unpacked tree in `folder`: its folders, and its files and links with
// what they hold.
std::expected<void, std::string> write_record(const fs::path& folder, const std::string& program) {
  std::map<std::string, nlohmann::json> by_name;  // in the order of their names
  bool readable = walk_entries(folder, program, [&](const std::string& name) {
    if (name.ends_with('/')) {
      by_name[name] = name;
      return true;
    }
    auto content = content_of(folder / name);
    if (!content) return false;
    auto item = content_json(*content);
    item["path"] = name;
    by_name[name] = std::move(item);
    return true;
  });
  if (!readable) return std::unexpected("`" + folder.string() + "` cannot be read");
  nlohmann::json entries = nlohmann::json::array();
  for (auto& [name, item] : by_name) entries.push_back(std::move(item));
  return write_whole(folder / install_record_name(program),
                     nlohmann::json{{"format", kRecordFormat}, {"entries", entries}}.dump(1) + "\n");
}

// Which entries of the program's folder an update may replace or remove: the program's own
// file, a file that still holds what the last install wrote there, and a file that already
// holds what the update brings (nothing is lost with it). Anything else is the user's.
struct Ownership {
  fs::path program_dir;
  std::string program;
  std::optional<Record> record;  // a record that proves nothing counts as none
  Contents incoming;             // the package's
  EntryNames incoming_names;

  bool proven_record() const { return record && record->proves_content; }

  // `name` below the program's folder, a folder's ending in "/".
  bool is_programs(const std::string& name) const {
    if (name.ends_with('/')) return incoming_names.contains(name) || (record && record->folders.contains(name));
    if (name == program) return true;
    const auto now = content_of(program_dir / name);
    return holds(incoming, name, now) || (proven_record() && holds(record->files, name, now));
  }
};

// Whether every entry of the program's folder is the program's (the walk stops at the first
// that is not: the folder may be the user's Downloads) and each of its folders can be
// emptied; `proven` gets what the program's files hold.
bool holds_only(const Ownership& ownership, Contents& proven) {
  const auto& dir = ownership.program_dir;
  if (!can_write_folder(dir)) return false;
  return walk_entries(dir, ownership.program, [&](const std::string& name) {
    if (!ownership.is_programs(name)) return false;
    if (name.ends_with('/')) return can_write_folder(dir / name);
    auto content = content_of(dir / name);
    if (content) proven[name] = *content;
    return content.has_value();
  });
}

// --- Working folders ---------------------------------------------------------------------

// What marks a working folder as this program's: the program and its folder, and what the
// folder was made to hold.
struct Marker {
  std::string package;  // SHA-256 of the verified package
  Contents incoming;    // the package's files, by their path in it
  Contents before;      // the program's files of the folder exchanged whole, as they were
};

std::expected<void, std::string> write_marker(const fs::path& folder, const fs::path& program_dir,
                                              const std::string& program, const Marker& marker) {
  nlohmann::json json{{"made_by", "updater"}, {"program", program}, {"folder", program_dir.string()},
                      {"package", marker.package}, {"incoming", contents_json(marker.incoming)},
                      {"before", contents_json(marker.before)}};
  return write_whole(folder / marker_name(program), json.dump() + "\n");
}

// The marker of `folder` when it names this program in this folder.
std::optional<Marker> read_marker(const fs::path& folder, const fs::path& program_dir, const std::string& program) {
  auto json = read_json(folder / marker_name(program));
  if (!json || !json->is_object() || json->value("made_by", "") != "updater" ||
      json->value("program", "") != program || json->value("folder", "") != program_dir.string() ||
      !(*json)["package"].is_string()) {
    return std::nullopt;
  }
  auto incoming = contents_from_json((*json)["incoming"]);
  auto before = contents_from_json((*json)["before"]);
  if (!incoming || !before) return std::nullopt;
  return Marker{(*json)["package"].get<std::string>(), std::move(*incoming), std::move(*before)};
}

// A folder made for an install, removed unless kept.
class WorkFolder {
 public:
  // A folder in `parent` whose name starts with `prefix`.
  static std::expected<WorkFolder, std::string> make_in(const fs::path& parent, const std::string& prefix) {
    std::string pattern = (parent / (prefix + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
      return std::unexpected("cannot create a folder in `" + parent.string() + "`: " + write_error_text(errno));
    }
    return WorkFolder(pattern);
  }
  WorkFolder(WorkFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  WorkFolder& operator=(WorkFolder&&) = delete;
  // Until kept, it holds only what the install unpacked into it.
  ~WorkFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  void keep() { path_.clear(); }

 private:
  explicit WorkFolder(fs::path path) : path_(std::move(path)) {}
  fs::path path_;
};

// Where an entry of a working folder belongs, and whether the install put it there as it is.
struct Verdict {
  bool ours = false;
  fs::path home;  // below the program's folder, for what is not ours
};
using Judge = std::function<Verdict(const fs::path& relative, const std::optional<Content>& content)>;

// Empties a working folder: what the install put there goes, anything else is moved back
// into the program's folder (under a name of its own when its place is taken) and said so.
// What cannot be moved back stays in the folder, renamed to be seen. Answers whether the
// folder is gone.
bool clear_working_folder(const fs::path& folder, const fs::path& program_dir, const std::string& program,
                          const Judge& judge) {
  std::vector<fs::path> folders, others;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    (is_real_folder(it->path()) ? folders : others).push_back(it->path());
  }
  const fs::path marker = folder / marker_name(program);
  bool left_ours = false, left_users = false;
  for (const auto& path : others) {
    if (path == marker) continue;
    const auto relative = path.lexically_relative(folder);
    const auto verdict = judge(relative, content_of(path));
    if (verdict.ours) {
      if (::unlink(path.c_str()) != 0) left_ours = true;
      continue;
    }
    fs::path home = program_dir / verdict.home;
    if (!make_real_folders(program_dir, verdict.home)) {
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
  for (const auto& path : folders) ::rmdir(path.c_str());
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
    log_update("clean-up: `" + folder.string() + "` was removed in part, tried again at the next start: " +
               errno_text());
    return false;
  }
  ::unlink(marker.c_str());
  return ::rmdir(folder.c_str()) == 0;
}

// A working folder beside the program's (a folder unpacked for the exchange, or the old folder
// after it): the marker's files go, the rest is the user's.
Judge sibling_judge(const Marker& marker, const std::string& program) {
  return [&marker, program](const fs::path& relative, const std::optional<Content>& content) {
    const auto name = relative.generic_string();
    const bool ours = name == install_record_name(program) || name == marker_name(program) + ".part" ||
                      holds(marker.incoming, name, content) || holds(marker.before, name, content);
    return Verdict{ours, relative};
  };
}

// Flushes what was written in the folder's file system, so that a power loss right after a
// rename does not leave empty files behind.
void flush_to_disk(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::syncfs(fd);
  ::close(fd);
}

void at_step(const SwapSeams& seams, std::string_view step) {
  if (seams.at_step) seams.at_step(step);
}

// Folders left beside the program by an install that was cut off (a crash, a kill, a power
// loss); only those the program marked as its own, whatever their name.
void clear_stale_siblings(const fs::path& program_dir, const std::string& program) {
  const std::string name = program_dir.filename().string();
  std::error_code ec;
  std::vector<fs::path> siblings;
  for (const auto& entry : fs::directory_iterator(program_dir.parent_path(), ec)) {
    auto sibling = entry.path().filename().string();
    if ((is_sibling_of(sibling, name, kUpdateTag) || is_sibling_of(sibling, name, kOldTag)) &&
        is_real_folder(entry.path())) {
      siblings.push_back(entry.path());
    }
  }
  for (const auto& sibling : siblings) {
    auto marker = read_marker(sibling, program_dir, program);
    if (!marker) {
      log_update("clean-up: `" + sibling.string() + "` is not marked as this program's working folder, left alone");
      continue;
    }
    if (clear_working_folder(sibling, program_dir, program, sibling_judge(*marker, program))) {
      log_update("clean-up: removed `" + sibling.string() + "`");
    }
  }
  // The marker a cut-off exchange left in the program's folder.
  const fs::path stray = program_dir / marker_name(program);
  struct stat st {};
  if (::lstat(stray.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(stray.c_str());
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

// --- Unpacking ---------------------------------------------------------------------------

// Unpacks the package into `folder` with the record of its entries, and makes sure that the
// program it holds is a program this machine can start.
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
  if (!is_native_executable(staged)) {
    return std::unexpected("the update package's program `" + program +
                           "` is not a program for this computer (an executable of its system and processor), "
                           "nothing was changed");
  }
  if (auto written = write_record(folder, program); !written) {
    return std::unexpected("the update could not be unpacked, nothing was changed: " + written.error());
  }
  flush_to_disk(folder);
  return {};
}

// --- The file-by-file install ------------------------------------------------------------

struct Step {
  enum class Kind { add, replace, keep_aside, remove, remove_folder };
  Kind kind;
  std::string path;   // below the program's folder
  std::string aside;  // keep_aside: where the user's file goes, below the program's folder
};

constexpr std::pair<Step::Kind, std::string_view> kStepNames[] = {
    {Step::Kind::add, "add"},
    {Step::Kind::replace, "replace"},
    {Step::Kind::keep_aside, "keep-aside"},
    {Step::Kind::remove, "remove"},
    {Step::Kind::remove_folder, "remove-folder"}};

struct Plan {
  std::vector<Step> steps;
  std::string package;  // SHA-256 of the verified package
  Contents staged;      // below "new", as unpacked
  Contents kept;        // below "old": the program's files replaced or removed, as they were
};

// The steps that put the staged tree in the program's folder: entries missing there are
// moved in whole (a folder with all it holds), the program's entries there are replaced,
// folders there are entered, and a file of the user's in the way is moved aside beside it
// (without a record to tell whose files are whose); then the files of the last install that
// the new one lacks are moved aside, where they still hold what it wrote.
std::expected<Plan, std::string> make_plan(const Ownership& ownership, const fs::path& staged) {
  const auto& program_dir = ownership.program_dir;
  const auto& program = ownership.program;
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
      const std::string name = relative.generic_string();
      const fs::path live = program_dir / relative;
      const bool new_folder = is_real_folder(staged / relative);
      if (!present(live)) {
        plan.steps.push_back({Step::Kind::add, name, {}});
      } else if (new_folder && is_real_folder(live)) {
        pending.push_back(relative);
      } else if (!new_folder && !is_real_folder(live)) {
        if (name == install_record_name(program) || ownership.is_programs(name)) {
          auto& into = relative == fs::path(program) ? program_file : plan.steps;
          into.push_back({Step::Kind::replace, name, {}});
          if (auto content = content_of(live)) plan.kept[name] = *content;
        } else if (ownership.proven_record()) {
          return std::unexpected("the update would replace `" + live.string() +
                                 "`, which the program did not put there; move it out of the program's folder "
                                 "and try again, nothing was changed");
        } else {
          const auto aside = free_name(live, kBeforeUpdateLabel).lexically_relative(program_dir);
          plan.steps.push_back({Step::Kind::keep_aside, name, aside.generic_string()});
        }
      } else {
        return std::unexpected("the update cannot put `" + name + "` in `" + program_dir.string() +
                               "`, which holds a " + (new_folder ? "file" : "folder") +
                               " of that name; nothing was changed");
      }
    }
  }
  plan.steps.insert(plan.steps.end(), program_file.begin(), program_file.end());
  if (!ownership.proven_record()) return plan;
  // Entries of the last install that the new one lacks; only where the path below the
  // program's folder is still made of real folders.
  for (const auto& [name, content] : ownership.record->files) {
    const fs::path live = program_dir / name;
    if (present(staged / name) || name == program || !through_real_folders(program_dir, name)) continue;
    auto now = content_of(live);
    if (!now || !(*now == content)) continue;  // the user's now, or gone
    plan.steps.push_back({Step::Kind::remove, name, {}});
    plan.kept[name] = *now;
  }
  std::vector<std::string> folders;
  for (const auto& name : ownership.record->folders) {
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

std::expected<void, std::string> write_plan(const fs::path& transaction, const Plan& plan) {
  nlohmann::json steps = nlohmann::json::array();
  for (const auto& step : plan.steps) {
    for (const auto& [kind, name] : kStepNames) {
      if (kind != step.kind) continue;
      nlohmann::json item{{"do", std::string(name)}, {"path", step.path}};
      if (!step.aside.empty()) item["aside"] = step.aside;
      steps.push_back(std::move(item));
    }
  }
  nlohmann::json json{{"package", plan.package}, {"staged", contents_json(plan.staged)},
                      {"kept", contents_json(plan.kept)}, {"steps", steps}};
  if (auto written = write_whole(transaction / kPlanFile, json.dump() + "\n"); !written) {
    return std::unexpected("cannot write the install's plan: " + written.error());
  }
  return {};
}

enum class PlanState { none, unusable, found };

// The plan of a working folder; unusable when it cannot be read whole, names a place
// outside the program's folder, or would take the program's file away.
std::pair<PlanState, Plan> read_plan(const fs::path& transaction, const std::string& program,
                                     const char* file = kPlanFile) {
  if (!present(transaction / file)) return {PlanState::none, {}};
  const std::pair<PlanState, Plan> unusable{PlanState::unusable, {}};
  auto json = read_json(transaction / file);
  if (!json || !json->is_object() || !(*json)["steps"].is_array() || !(*json)["package"].is_string()) {
    return unusable;
  }
  Plan plan;
  plan.package = (*json)["package"].get<std::string>();
  auto staged = contents_from_json((*json)["staged"]);
  auto kept = contents_from_json((*json)["kept"]);
  if (!staged || !kept) return unusable;
  plan.staged = std::move(*staged);
  plan.kept = std::move(*kept);
  const auto usable = [&](const nlohmann::json& value) -> std::optional<std::string> {
    if (!value.is_string()) return std::nullopt;
    auto relative = safe_entry_path(value.get<std::string>());
    if (!relative || is_install_name(relative->begin()->string(), program)) return std::nullopt;
    return relative->generic_string();
  };
  for (const auto& item : (*json)["steps"]) {
    if (!item.is_object() || !item["do"].is_string()) return unusable;
    auto path = usable(item["path"]);
    std::optional<Step::Kind> kind;
    for (const auto& [k, name] : kStepNames) {
      if (name == item["do"].get<std::string>()) kind = k;
    }
    // The record is put in place as one of the new files.
    const bool record = item["path"] == install_record_name(program) &&
                        (kind == Step::Kind::add || kind == Step::Kind::replace);
    if (record) path = install_record_name(program);
    if (!path || !kind) return unusable;
    Step step{*kind, *path, {}};
    if (*kind == Step::Kind::keep_aside) {
      auto aside = usable(item.value("aside", nlohmann::json()));
      if (!aside || *path == program) return unusable;
      step.aside = *aside;
    }
    if ((*kind == Step::Kind::remove || *kind == Step::Kind::remove_folder) && *path == program) return unusable;
    plan.steps.push_back(std::move(step));
  }
  return {PlanState::found, std::move(plan)};
}

struct Transaction {
  fs::path program_dir;
  fs::path folder;
  fs::path fresh(const Step& step) const { return folder / kNewTree / step.path; }
  fs::path kept(const Step& step) const { return folder / kOldTree / step.path; }
  fs::path live(const Step& step) const { return program_dir / step.path; }
  fs::path aside(const Step& step) const { return program_dir / step.aside; }
  fs::path copying() const { return folder / kCopyingFile; }
  // No step moves or removes anything through a link.
  bool clear_way(const Step& step) const {
    return through_real_folders(program_dir, step.path) &&
           (step.aside.empty() || through_real_folders(program_dir, step.aside)) &&
           through_real_folders(folder, fs::path(kNewTree) / step.path) &&
           make_real_folders(folder, fs::path(kOldTree) / step.path);
  }
};

// A copy of the old entry in the set-aside tree, by a second link where the file system
// has them, else by copying; made at `part` first, so that a copy cut off halfway is never
// taken for the old entry.
bool keep_old(const fs::path& live, const fs::path& kept, const fs::path& part) {
  std::error_code ec;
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

// One step forward; a step already done is passed over, so a plan can be run again from
// its start after a cut-off.
std::expected<void, std::string> step_forward(const Transaction& t, const Step& step) {
  const auto fresh = t.fresh(step), kept = t.kept(step), live = t.live(step);
  const auto failed = [&](const fs::path& what) {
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
      if (!present(kept) && present(live) && !keep_old(live, kept, t.copying())) {
        return std::unexpected("cannot keep a copy of `" + live.string() + "`: " + write_error_text(errno));
      }
      // Renamed over the old one: the path never goes missing.
      if (::rename(fresh.c_str(), live.c_str()) != 0) return failed(live);
      return {};
    case Step::Kind::keep_aside: {
      if (!present(fresh)) return {};
      const auto aside = t.aside(step);
      if (present(live) && !present(aside) && ::rename(live.c_str(), aside.c_str()) != 0) return failed(aside);
      if (present(live)) return std::unexpected("`" + live.string() + "` turned up while the update was installed");
      if (::rename(fresh.c_str(), live.c_str()) != 0) return failed(live);
      return {};
    }
    case Step::Kind::remove:
      if (!present(live) || is_real_folder(live) || present(kept)) return {};
      if (::rename(live.c_str(), kept.c_str()) != 0) return failed(kept);
      return {};
    case Step::Kind::remove_folder:
      ::rmdir(live.c_str());  // kept when anything is left in it
      return {};
  }
  return {};
}

// The step undone, when it was done; false when it could not be. Only what still holds what
// the plan says is moved: anything else at its place is the user's by now and stays.
bool step_back(const Transaction& t, const Plan& plan, const Step& step) {
  const auto fresh = t.fresh(step), kept = t.kept(step), live = t.live(step);
  // A step is never done through a link, so there is nothing to undo through one.
  if (!t.clear_way(step)) return true;
  const auto ours_at_live = [&] {
    return is_real_folder(live) || holds(plan.staged, step.path, content_of(live));
  };
  const auto kept_as_planned = [&] { return holds(plan.kept, step.path, content_of(kept)); };
  switch (step.kind) {
    case Step::Kind::add:
      if (present(fresh) || !present(live) || !ours_at_live()) return true;
      return ::rename(live.c_str(), fresh.c_str()) == 0;
    case Step::Kind::replace:
      if (present(fresh) || !present(kept) || !kept_as_planned()) return true;
      return ::rename(kept.c_str(), live.c_str()) == 0;
    case Step::Kind::keep_aside: {
      const auto aside = t.aside(step);
      if (!present(fresh) && present(live) && ours_at_live() && ::rename(live.c_str(), fresh.c_str()) != 0) {
        return false;
      }
      return !present(aside) || present(live) || ::rename(aside.c_str(), live.c_str()) == 0;
    }
    case Step::Kind::remove:
      if (!present(kept) || present(live) || !kept_as_planned()) return true;
      return ::rename(kept.c_str(), live.c_str()) == 0;
    case Step::Kind::remove_folder:
      if (!present(live)) ::mkdir(live.c_str(), 0755);
      return true;
  }
  return true;
}

// A file-by-file working folder: the plan's files go, the rest goes back to the program's
// folder.
Judge transaction_judge(const Plan& plan, const Contents& incoming, const std::string& program) {
  return [&plan, &incoming, program](const fs::path& relative, const std::optional<Content>& content) {
    const auto top = relative.begin()->string();
    if (relative.parent_path().empty()) {
      return Verdict{top == kPlanFile || top == std::string(kPlanFile) + ".part" || top == kDonePlanFile ||
                         top == kCopyingFile || top == marker_name(program) + ".part",
                     relative};
    }
    const auto below = relative.lexically_relative(top);
    const auto name = below.generic_string();
    bool ours = false;
    if (top == kNewTree) {
      ours = holds(plan.staged, name, content) || holds(incoming, name, content) || name == install_record_name(program);
    } else if (top == kOldTree) {
      ours = holds(plan.kept, name, content);
    }
    return Verdict{ours, below};
  };
}

// Whether the staged files still hold what the plan says, and its program can start here.
std::expected<void, std::string> check_staged(const Transaction& t, const Plan& plan, const std::string& program) {
  auto now = contents_below(t.folder / kNewTree);
  if (!now) return std::unexpected("the unpacked update cannot be read");
  for (const auto& [name, content] : *now) {
    if (!holds(plan.staged, name, content)) {
      return std::unexpected("`" + name + "` is not the file the update unpacked");
    }
  }
  const fs::path staged_program = t.folder / kNewTree / program;
  if (present(staged_program) && !is_native_executable(staged_program)) {
    return std::unexpected("its program is not a program for this computer");
  }
  return {};
}

struct RunOutcome {
  bool program_replaced = false;  // the program's file was renamed in by this run
};

struct RunFailure {
  std::string why;
  bool rolled_back = true;  // else the working folder and its plan stay, for the next start
};

// Undoes the plan's steps, last first; false when one could not be undone.
bool undo_plan(const Transaction& t, const Plan& plan, std::size_t done) {
  bool undone = true;
  for (std::size_t j = done; j-- > 0;) undone = step_back(t, plan, plan.steps[j]) && undone;
  flush_to_disk(t.program_dir);
  return undone;
}

// Runs the plan; on a failure, what was done is undone and the old files are whole again,
// and the working folder goes. When something cannot be undone, the folder stays with its
// plan, and the next start completes the install.
std::expected<RunOutcome, RunFailure> run_plan(const Transaction& t, const Plan& plan, const Contents& incoming,
                                               const std::string& program, const SwapSeams& seams) {
  RunOutcome outcome;
  for (std::size_t i = 0; i < plan.steps.size(); ++i) {
    const auto& step = plan.steps[i];
    const bool program_step = step.path == program && present(t.fresh(step));
    if (auto done = step_forward(t, step); !done) {
      const bool undone = undo_plan(t, plan, i + 1);
      if (undone) clear_working_folder(t.folder, t.program_dir, program, transaction_judge(plan, incoming, program));
      return std::unexpected(RunFailure{done.error(), undone});
    }
    if (program_step) outcome.program_replaced = true;
    at_step(seams, "step " + std::to_string(i + 1));
  }
  flush_to_disk(t.program_dir);
  // The plan is set aside first: a cut-off from here on leaves only a folder to clear, by it.
  ::rename((t.folder / kPlanFile).c_str(), (t.folder / kDonePlanFile).c_str());
  at_step(seams, "all in");
  clear_working_folder(t.folder, t.program_dir, program, transaction_judge(plan, incoming, program));
  return outcome;
}

// Completes what cut-off file-by-file installs left in the program's folder when their
// staged files are still what they unpacked (else, or failing that, rolls them back) and
// clears their working folders. Folders the program did not mark are left alone. Tells
// whether the program's file was replaced.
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
    auto marker = read_marker(folder, program_dir, program);
    if (!marker) {
      log_update("clean-up: `" + folder.string() + "` is not marked as this program's working folder, left alone");
      continue;
    }
    const Transaction t{program_dir, folder};
    auto [state, plan] = read_plan(folder, program);
    if (state == PlanState::none) {
      // Cut off before anything was moved (only unpacked files to clear), or once all was in.
      auto [done, done_plan] = read_plan(folder, program, kDonePlanFile);
      if (clear_working_folder(folder, program_dir, program,
                               transaction_judge(done == PlanState::found ? done_plan : plan, marker->incoming,
                                                 program))) {
        log_update("clean-up: removed the " + std::string(done == PlanState::found ? "finished" : "unfinished") +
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
      log_update("recovery: rolled back the update that was cut off in `" + program_dir.string() + "`: " +
                 run.error().why);
    } else {
      log_update("recovery: the update that was cut off in `" + program_dir.string() +
                 "` could be neither completed nor rolled back, tried again at the next start: " + run.error().why);
    }
  }
  return program_replaced;
}

std::expected<void, std::string> install_file_by_file(const ZipArchive& archive, const Ownership& ownership,
                                                      const std::string& package,
                                                      std::optional<WorkFolder> unpacked, const SwapSeams& seams) {
  const auto& program_dir = ownership.program_dir;
  const auto& program = ownership.program;
  auto transaction = WorkFolder::make_in(program_dir, transaction_prefix(program));
  if (!transaction) {
    return std::unexpected("the update could not be unpacked, nothing was changed: " + transaction.error());
  }
  if (auto marked = write_marker(transaction->path(), program_dir, program, {package, ownership.incoming, {}});
      !marked) {
    return std::unexpected("the update could not be unpacked, nothing was changed: " + marked.error());
  }
  const fs::path staged = transaction->path() / kNewTree;
  // The tree unpacked beside the folder for the exchange moves in, where it can.
  bool moved = false;
  if (unpacked) {
    ::unlink((unpacked->path() / marker_name(program)).c_str());
    moved = ::rename(unpacked->path().c_str(), staged.c_str()) == 0;
    if (moved) unpacked->keep();
    unpacked.reset();
  }
  if (!moved) {
    if (auto done = stage_package(archive, staged, program); !done) return done;
    at_step(seams, "unpacked");
  }
  auto plan = make_plan(ownership, staged);
  if (!plan) return std::unexpected(plan.error());
  plan->package = package;
  auto staged_contents = contents_below(staged);
  if (!staged_contents) return std::unexpected("the update could not be unpacked, nothing was changed: `" +
                                               staged.string() + "` cannot be read");
  plan->staged = std::move(*staged_contents);
  if (auto written = write_plan(transaction->path(), *plan); !written) {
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
      return std::unexpected("the update would replace `" + live.string() +
                             "`, which the program did not put there; move it out of the program's folder "
                             "and try again, nothing was changed");
    }
  }
  const auto file_by_file = [&](std::optional<WorkFolder> unpacked, const std::string& why) {
    log_update("install: `" + program_dir.string() + "` " + why + ", replacing the program's files one by one");
    auto done = install_file_by_file(*archive, ownership, package, std::move(unpacked), seams);
    if (done) log_update("install: the program's files in `" + program_dir.string() + "` were replaced one by one");
    return done;
  };
  Contents before;
  if (!holds_only(ownership, before)) return file_by_file(std::nullopt, "holds files that are not the program's");
  if (!can_write_folder(program_dir.parent_path())) {
    return file_by_file(std::nullopt, "cannot be exchanged whole (its parent folder cannot be written)");
  }

  auto staging = WorkFolder::make_in(program_dir.parent_path(),
                                     "." + program_dir.filename().string() + "." + std::string(kUpdateTag) + "-");
  if (!staging) return std::unexpected("the update could not be unpacked, nothing was changed: " + staging.error());
  const Marker marker{package, ownership.incoming, before};
  if (auto marked = write_marker(staging->path(), program_dir, program, marker); !marked) {
    return std::unexpected("the update could not be unpacked, nothing was changed: " + marked.error());
  }
  if (auto done = stage_package(*archive, staging->path(), program); !done) return done;
  struct stat old_mode {};
  if (::stat(program_dir.c_str(), &old_mode) == 0) ::chmod(staging->path().c_str(), old_mode.st_mode & 07777);
  // The old folder carries the marker too, so that once exchanged it is known as a working folder.
  const fs::path stray_marker = program_dir / marker_name(program);
  if (auto marked = write_marker(program_dir, program_dir, program, marker); !marked) {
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
      Contents after;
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
      if (clear_working_folder(old_tree, program_dir, program, sibling_judge(marker, program))) {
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
