#pragma once
// What the context generator emits from the files of this folder (the
// generated source lives in the build folder, never in the tree).
#include <string_view>
#include <vector>

#include "app_context.hpp"

namespace lom::generated {

struct PackageSource {
  std::string_view name;
  std::string_view version;  // read as a semantic version when the context is built
  std::string_view authors;
  std::string_view description;
  std::string_view internal_name;
};

AppConfig configuration();
PackageSource package_source();
std::vector<PermissionManifest> permission_manifests();
std::vector<Capability> capabilities();
WindowIcon default_icon();
std::vector<std::string_view> bridge_scripts();

}  // namespace lom::generated
