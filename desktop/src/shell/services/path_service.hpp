#pragma once
// The "path" service: the user's and the program's folders, and plain path
// arithmetic (join, normalize, dirname ...) for the pages.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "../shell.hpp"

namespace lom::shell {

// Folders the platform knows; the app folders get the identifier appended.
struct BaseDirectories {
  std::filesystem::path home, data, config, cache, runtime, temp, executable_dir;
  std::filesystem::path desktop, documents, downloads, music, pictures, public_share, templates, videos;
};
BaseDirectories platform_base_directories();

// The folder named by a page: the numbered or named directories of the bridge
// ("home" or 21, "appData" or 14 ...). nullopt for an unknown one.
std::optional<std::filesystem::path> resolve_base_directory(const nlohmann::json& directory,
                                                           const BaseDirectories& dirs,
                                                           const std::string& identifier);

std::unique_ptr<Service> make_path_service(const AppContext& context);

}  // namespace lom::shell
