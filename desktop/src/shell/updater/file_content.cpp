// Linux install: what a file holds.
#include "file_content.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "zip_archive.hpp"

namespace lom::updater::linux_install {

// Reads errno as it stands, so it has to be called before anything else that may set it.
std::string errno_text() { return std::strerror(errno); }

// The status is that of the entry itself, so a link whose target is gone still counts as present.
// An entry that cannot be looked up for another reason, such as a missing permission, counts as
// present too: only a clear "not found" gives false.
bool present(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// A link to a folder has the type of a link here and so gives false.
bool is_real_folder(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() == fs::file_type::directory;
}

// For "a/b/c.txt" this looks at "a" and then "a/b"; neither `base` nor the last name is checked.
bool through_real_folders(const fs::path& base, const fs::path& relative) {
  fs::path below = base;
  for (const auto& part : relative.parent_path()) {
    below /= part;
    // Nothing can lie below a folder that does not exist, so the rest of the way needs no look.
    if (!present(below)) return true;
    if (!is_real_folder(below)) return false;
  }
  return true;
}

bool make_real_folders(const fs::path& base, const fs::path& relative) {
  fs::path below = base;
  for (const auto& part : relative.parent_path()) {
    below /= part;
    // The result of mkdir is not looked at because the next check decides: a failure leaves no
    // real folder there, while a folder that someone else made in the meantime is as good.
    if (!present(below)) ::mkdir(below.c_str(), 0755);
    if (!is_real_folder(below)) return false;
  }
  return true;
}

// The label goes after the extension, and the number starts at the second try: "a.txt (x)", then
// "a.txt (x 2)", then "a.txt (x 3)". The name is looked up, not reserved.
fs::path free_name(const fs::path& path, const std::string& label) {
  for (int n = 1;; ++n) {
    fs::path candidate = path.string() + " (" + label + (n > 1 ? " " + std::to_string(n) : "") + ")";
    if (!present(candidate)) return candidate;
  }
}

std::string part_name(const std::string& name) { return name + ".part"; }

std::expected<void, std::string> write_whole(const fs::path& path, const std::string& text,
                                             const std::function<void()>& before_rename) {
  // The part file lies in the target's own folder because rename works only within one file
  // system.
  const fs::path part = path.parent_path() / part_name(path.filename().string());
  ::unlink(part.c_str());
  // The unlink above clears what an earlier, cut-off write left. O_EXCL then insists on a new
  // file, so nothing that turns up under the name in between is written into.
  int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return std::unexpected("cannot write `" + path.string() + "`: " + write_error_text(errno));
  const char* data = text.data();
  std::size_t left = text.size();
  int error = 0;
  while (left > 0 && error == 0) {
    // One write may take fewer bytes than asked, so the loop moves on by what was taken; an
    // interrupted call is simply repeated.
    ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
    } else {
      data += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  // The data must be on disk before the rename, or a power loss could leave the final name on an
  // empty file. EINVAL means that the file system cannot sync this file, which is no failure of
  // the write.
  if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
  // Closing may report a late write error; an earlier error is kept, as it is nearer the cause.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && before_rename) before_rename();
  // The rename replaces an existing file in one step: a reader sees the old text or the new, never
  // a part of it.
  if (error == 0 && ::rename(part.c_str(), path.c_str()) != 0) error = errno;
  // After a failure the part file goes and whatever stood at `path` is still as it was.
  if (error != 0) {
    ::unlink(part.c_str());
    return std::unexpected("cannot write `" + path.string() + "`: " + write_error_text(error));
  }
  return {};
}

// Entries can be changed only with both the write and the search permission. AT_EACCESS asks for
// the effective user, whereas plain access() would ask for the real one.
bool can_write_folder(const fs::path& folder) {
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Does its best and reports nothing: a folder that cannot be opened is passed over.
void flush_to_disk(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::syncfs(fd);
  ::close(fd);
}

namespace {

std::string hex_of(const unsigned char* bytes, std::size_t length) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    // The high half comes first: the byte 0xaf gives "af".
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

// One object makes one hash: `add` may be called many times, but `hex` finishes the state, so
// nothing can follow it.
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

}  // namespace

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

// The path is looked at without following it, so a link is described by its target text even if
// that target does not exist.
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
  // Should the file have been exchanged for a link since lstat, O_NOFOLLOW makes the open fail.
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
    // The size is counted from the bytes hashed, not taken from lstat, so both describe the same
    // reading even if the file grows meanwhile.
    size += static_cast<std::uint64_t>(n);
  }
  ::close(fd);
  return Content{size, sha.hex(), std::nullopt};
}

// A file that could not be read (`now` is empty) matches nothing, and neither does a name that is
// not listed.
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
  // A negative or fractional size is refused here, before the conversion to an unsigned number.
  if (!json.contains("size") || !json["size"].is_number_unsigned() || !json.contains("sha256") ||
      !json["sha256"].is_string()) {
    return std::nullopt;
  }
  auto sha = json["sha256"].get<std::string>();
  // Hashes are compared as text, so only the form `hex_of` writes is accepted: 64 lower-case
  // digits for 32 bytes.
  if (sha.size() != 2 * crypto_hash_sha256_BYTES || sha.find_first_not_of("0123456789abcdef") != std::string::npos) {
    return std::nullopt;
  }
  return Content{json["size"].get<std::uint64_t>(), sha, std::nullopt};
}

nlohmann::json contents_json(const Contents& contents) {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [name, content] : contents) json[name] = content_json(content);
  return json;
}

std::optional<Contents> contents_from_json(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  Contents contents;
  for (const auto& [name, value] : json.items()) {
    auto relative = safe_entry_path(name);
    auto content = content_from_json(value);
    // One bad entry refuses the whole list. The name must also come back from `safe_entry_path`
    // unchanged, so that each path has one spelling as a key.
    if (!relative || !content || relative->generic_string() != name) return std::nullopt;
    contents[name] = *content;
  }
  return contents;
}

std::optional<Contents> contents_below(const fs::path& root, const std::function<bool(const fs::path&)>& skip) {
  Contents contents;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (ec) return std::nullopt;
    auto relative = it->path().lexically_relative(root);
    if (skip && skip(relative)) {
      // Without this the walk would still go into the skipped folder and offer its entries one by
      // one.
      if (is_real_folder(it->path())) it.disable_recursion_pending();
      continue;
    }
    // Folders are not recorded, so an empty one leaves no trace in the result.
    if (is_real_folder(it->path())) continue;
    auto content = content_of(it->path());
    // A single unreadable file, or a socket or pipe, voids the result: a list with gaps could pass
    // for a complete one.
    if (!content) return std::nullopt;
    contents[relative.generic_string()] = *content;
  }
  // A failed increment moves the iterator to the end, which leaves the loop before the check
  // inside it can run; the error is caught here.
  if (ec) return std::nullopt;
  return contents;
}

}  // namespace lom::updater::linux_install
