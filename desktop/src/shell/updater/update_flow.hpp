#pragma once
// The update itself, without the shell: check the manifest, download and verify the
// package, install it.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "https_fetcher.hpp"
#include "package_installer.hpp"
#include "platform_target.hpp"
#include "update_manifest.hpp"

namespace lom::updater {

struct UpdaterSettings {
  std::vector<std::string> endpoints;  // manifest URLs, tried in order
  std::string pubkey;                  // Base64 of a minisign public-key file
  std::string current_version;
  PlatformTarget platform = running_platform_target();
  InstallTarget install = running_install_target();
  FetchOptions fetch;
};

struct AvailableUpdate {
  std::string version;
  std::string current_version;
  std::optional<std::string> notes;
  std::optional<std::string> date;
  PlatformEntry package;
  nlohmann::ordered_json raw;  // the manifest as served
};

struct DownloadEvents {
  std::function<void(std::optional<std::uint64_t> content_length)> on_start;
  std::function<void(std::size_t chunk_length)> on_chunk;
  std::function<void()> on_finish;
};

// None when the manifest's version is not greater than the running one.
std::expected<std::optional<AvailableUpdate>, std::string> check_for_update(const UpdaterSettings& settings);

// The package's bytes, only when its signature verifies against the configured key.
std::expected<std::vector<std::uint8_t>, std::string> download_update(const AvailableUpdate& update,
                                                                      const UpdaterSettings& settings,
                                                                      const DownloadEvents& events = {});

// `update`: the one the package was downloaded for.
std::expected<void, std::string> install_update(const std::vector<std::uint8_t>& package, const AvailableUpdate& update,
                                                const UpdaterSettings& settings);

}  // namespace lom::updater
