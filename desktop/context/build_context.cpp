// Assembles the context from the build's constants, in the fixed order:
// configuration, package information, permission data, then icon, assets and
// bridge scripts.
#include <stdexcept>

#include "app_context.hpp"
#include "generated_context.hpp"
#include "text_of.hpp"

namespace lom {
namespace {

// Gathers the generated constants into one AppContext and checks them on the way. The
// configuration and package versions must parse as semantic versions, the development URL must
// have an authority, and the permission data must resolve. The first failure throws, so a caller
// gets a complete context or none.
AppConfig checked_configuration() {
  AppConfig config = generated::configuration();
  if (!SemanticVersion::parse(config.version)) {
    throw std::runtime_error(text_of("malformed version \"", config.version, "\""));
  }
  auto dev_url = parse_url(config.dev_url);
  if (!dev_url || !dev_url->has_authority) {
    throw std::runtime_error(text_of("malformed development URL \"", config.dev_url, "\""));
  }
  return config;
}

PackageInfo checked_package_info() {
  generated::PackageSource source = generated::package_source();
  auto version = SemanticVersion::parse(source.version);
  if (!version) throw std::runtime_error(text_of("malformed package version \"", source.version, "\""));
  return PackageInfo{std::string(source.name), std::move(*version), std::string(source.authors),
                     std::string(source.description), std::string(source.internal_name)};
}

}  // namespace

AppContext build_context(const AssetTable& assets) {
  AppContext context;
  context.config = checked_configuration();
  context.package_info = checked_package_info();
  context.authority = resolve_authority(generated::permission_manifests(), generated::capabilities());
  context.default_icon = generated::default_icon();
  // A 32 by 32 icon needs 4096 bytes. The width is widened to std::size_t first, so the product is
  // not computed in 32 bits on a 64-bit target.
  if (context.default_icon.rgba.size() != std::size_t{context.default_icon.width} * context.default_icon.height * 4) {
    throw std::runtime_error("default window icon: pixel data does not match its size");
  }
  // Only the address is kept, so the asset table must outlive the context and its copies.
  context.assets = &assets;
  context.bridge_scripts = generated::bridge_scripts();
  return context;
}

AppContext context_thread_body(const AssetTable& assets) { return build_context(assets); }

}  // namespace lom
