// The user's folders on a freedesktop system (XDG base directories and user dirs).
#include <glib.h>
#include <unistd.h>

#include "../services/path_service.hpp"

namespace lom::shell {
namespace {

// GLib returns null for a folder the user has not configured, and a path must not be built from
// null. The empty path stands for "not set"; downloads_folder, for one, then falls back to
// "Downloads" under the home folder.
std::filesystem::path special(GUserDirectory which) {
  const char* dir = g_get_user_special_dir(which);
  return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

std::filesystem::path executable_dir() {
  // The error_code overload keeps an unreadable link from throwing; the caller gets an empty path
  // instead.
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

// Only the special folders go through the null check, since GLib's other getters here always
// return a string.
BaseDirectories platform_base_directories() {
  BaseDirectories dirs;
  dirs.home = g_get_home_dir();
  dirs.data = g_get_user_data_dir();
  dirs.config = g_get_user_config_dir();
  dirs.cache = g_get_user_cache_dir();
  dirs.runtime = g_get_user_runtime_dir();
  dirs.temp = g_get_tmp_dir();
  dirs.executable_dir = executable_dir();
  dirs.desktop = special(G_USER_DIRECTORY_DESKTOP);
  dirs.documents = special(G_USER_DIRECTORY_DOCUMENTS);
  dirs.downloads = special(G_USER_DIRECTORY_DOWNLOAD);
  dirs.music = special(G_USER_DIRECTORY_MUSIC);
  dirs.pictures = special(G_USER_DIRECTORY_PICTURES);
  dirs.public_share = special(G_USER_DIRECTORY_PUBLIC_SHARE);
  dirs.templates = special(G_USER_DIRECTORY_TEMPLATES);
  dirs.videos = special(G_USER_DIRECTORY_VIDEOS);
  return dirs;
}

}  // namespace lom::shell
