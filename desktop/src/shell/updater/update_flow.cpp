#include "update_flow.hpp"

#include "minisign_verification.hpp"

namespace lom::updater {

std::expected<std::optional<AvailableUpdate>, std::string> check_for_update(const UpdaterSettings& settings) {
  if (settings.endpoints.empty()) return std::unexpected("Updater does not have any endpoints set.");
  for (const auto& endpoint : settings.endpoints) {
    if (!uses_https(endpoint)) return std::unexpected("The configured updater endpoint must use a secure protocol like `https`.");
  }
  auto current = parse_semantic_version(settings.current_version);
  if (!current) return std::unexpected("the running version is not valid: " + current.error());

  std::string last_error;
  for (const auto& endpoint : settings.endpoints) {
    FetchOptions options = settings.fetch;
    options.accept = "application/json";
    auto body = fetch_https(endpoint, options);
    if (!body) {
      last_error = body.error();
      continue;
    }
    auto manifest = parse_update_manifest(std::string_view(reinterpret_cast<const char*>(body->data()), body->size()));
    if (!manifest) {
      last_error = manifest.error();
      continue;
    }
    if (!(manifest->version > *current)) return std::optional<AvailableUpdate>{};
    auto entry = select_platform(*manifest, settings.platform);
    if (!entry) return std::unexpected(entry.error());
    return std::optional<AvailableUpdate>(AvailableUpdate{manifest->version_text, settings.current_version,
                                                          manifest->notes, manifest->pub_date, std::move(*entry),
                                                          std::move(manifest->raw)});
  }
  return std::unexpected(last_error);
}

std::expected<std::vector<std::uint8_t>, std::string> download_update(const AvailableUpdate& update,
                                                                      const UpdaterSettings& settings,
                                                                      const DownloadEvents& events) {
  if (!uses_https(update.package.url)) {
    return std::unexpected("The update package URL must use a secure protocol like `https`.");
  }
  FetchOptions options = settings.fetch;
  options.accept = "application/octet-stream";
  auto bytes = fetch_https(update.package.url, options, FetchProgress{events.on_start, events.on_chunk});
  if (!bytes) return std::unexpected("the update could not be downloaded: " + bytes.error());
  if (events.on_finish) events.on_finish();
  if (auto verified = verify_minisign(*bytes, update.package.signature, settings.pubkey); !verified) {
    return std::unexpected("the update was refused, its signature does not verify: " + verified.error());
  }
  return bytes;
}

std::expected<void, std::string> install_update(const std::vector<std::uint8_t>& package,
                                                const UpdaterSettings& settings) {
  auto installed = install_package(package, settings.platform, settings.install);
  if (!installed) return std::unexpected("the update could not be installed: " + installed.error());
  return {};
}

}  // namespace lom::updater
