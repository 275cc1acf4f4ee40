/*
 * Carries an update from the manifest to the installed package. check_for_update asks the
 * endpoints and returns a trimmed record of a newer version; download_update fetches the package
 * that record names and releases the bytes only once their signature verifies; install_update
 * passes them to the installer. No state is kept here, so the caller carries the record and the
 * bytes from step to step. Outcomes are logged along the way.
 */
#include "update_flow.hpp"

#include "minisign_verification.hpp"
#include "update_log.hpp"

namespace lom::updater {
namespace {

// The manifest is not signed: the page gets only so much of it.
AvailableUpdate page_update(UpdateManifest manifest, PlatformEntry entry, const std::string& current_version) {
  constexpr std::size_t kMostDateBytes = 64;  // an RFC 3339 date-time is some 35
  AvailableUpdate update{manifest.version_text, current_version, std::nullopt, std::nullopt, std::move(entry),
                         std::move(manifest.raw)};
  if (manifest.notes) update.notes = cut_text(*manifest.notes, kMaxPageNotesBytes);
  if (manifest.pub_date && manifest.pub_date->size() <= kMostDateBytes) update.date = manifest.pub_date;
  auto& raw = update.raw;
  // The raw manifest goes to the page too, so it must carry the shortened notes, or the limit
  // would be bypassed.
  if (update.notes) raw["notes"] = *update.notes;
  if (!update.date) raw.erase("pub_date");
  // Measured after the cuts above. A manifest still too large is reduced to its known fields; the
  // download is unaffected, because the chosen platform entry is held in `package`.
  if (raw.dump().size() > kMaxPageRawBytes) {
    nlohmann::ordered_json known = {{"version", update.version}};
    if (update.notes) known["notes"] = *update.notes;
    if (update.date) known["pub_date"] = *update.date;
    raw = std::move(known);
  }
  return update;
}

}  // namespace

namespace {

std::expected<std::optional<AvailableUpdate>, std::string> check_once(const UpdaterSettings& settings) {
  if (settings.endpoints.empty()) return std::unexpected("Updater does not have any endpoints set.");
  // All endpoints are checked before the first request, so one without https fails the whole check
  // even if an earlier one would have answered.
  for (const auto& endpoint : settings.endpoints) {
    if (!uses_https(endpoint)) return std::unexpected("The configured updater endpoint must use a secure protocol like `https`.");
  }
  auto current = parse_semantic_version(settings.current_version);
  if (!current) return std::unexpected("the running version is not valid: " + current.error());

  // Only a failed fetch or an unreadable manifest leads on to the next endpoint. The first
  // manifest that parses settles the result, even if it is not newer or lacks this platform. If
  // none parses, the last error is returned.
  std::string last_error;
  for (const auto& endpoint : settings.endpoints) {
    FetchOptions options = settings.fetch;
    options.accept = "application/json";
    options.max_bytes = kMaxManifestBytes;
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
    // Equal precedence is not an update either: with 1.2.0 running, both 1.2.0+b and 1.2.0-rc.1
    // give none.
    if (!(manifest->version > *current)) return std::optional<AvailableUpdate>{};
    auto entry = select_platform(*manifest, settings.platform);
    if (!entry) return std::unexpected(entry.error());
    return std::optional<AvailableUpdate>(page_update(std::move(*manifest), std::move(*entry), settings.current_version));
  }
  return std::unexpected(last_error);
}

}  // namespace

std::expected<std::optional<AvailableUpdate>, std::string> check_for_update(const UpdaterSettings& settings) {
  auto found = check_once(settings);
  if (!found) {
    log_update("check: failed: " + found.error());
  } else if (!*found) {
    log_update("check: no version newer than " + settings.current_version);
  } else {
    log_update("check: version " + (*found)->version + " is available");
  }
  return found;
}

std::expected<std::vector<std::uint8_t>, std::string> download_update(const AvailableUpdate& update,
                                                                      const UpdaterSettings& settings,
                                                                      const DownloadEvents& events) {
  const auto refused = [&](const std::string& why) {
    log_update("download: version " + update.version + " refused, `" + url_for_log(update.package.url) + "`: " + why);
    return std::unexpected(why);
  };
  // This URL comes from the manifest, so the check on the endpoints does not cover it and it is
  // tested again before any request.
  if (!uses_https(update.package.url)) return refused("The update package URL must use a secure protocol like `https`.");
  if (has_dot_segments(update.package.url)) {
    return refused("The update package URL must not hold `.` or `..` path segments.");
  }
  FetchOptions options = settings.fetch;
  options.accept = "application/octet-stream";
  log_update("download: version " + update.version + " started from `" + url_for_log(update.package.url) + "`");
  auto bytes = fetch_https(update.package.url, options, FetchProgress{events.on_start, events.on_chunk});
  if (!bytes) {
    log_update("download: version " + update.version + " failed: " + bytes.error());
    return std::unexpected("the update could not be downloaded: " + bytes.error());
  }
  // Signals the end of the transfer only. Verification follows, so a listener can see the finish
  // and still get an error.
  if (events.on_finish) events.on_finish();
  // The key comes from the settings and not from the manifest, so a manifest cannot name the key
  // its own package is judged by.
  if (auto verified = verify_minisign(*bytes, update.package.signature, settings.pubkey); !verified) {
    log_update("download: version " + update.version + " refused, its signature does not verify");
    return std::unexpected("the update was refused, its signature does not verify: " + verified.error());
  }
  log_update("download: version " + update.version + " downloaded and its signature verified (" +
             std::to_string(bytes->size()) + " bytes)");
  return bytes;
}

// Expects bytes that download_update returned, since that is where the signature is checked; this
// step only passes them on and reports the outcome.
std::expected<void, std::string> install_update(const std::vector<std::uint8_t>& package, const AvailableUpdate& update,
                                                const UpdaterSettings& settings) {
  auto installed = install_package(package, update.version, settings.platform, settings.install);
  if (!installed) {
    log_update("install: refused: " + installed.error());
    return std::unexpected("the update could not be installed: " + installed.error());
  }
  log_update("install: done");
  return {};
}

}  // namespace lom::updater
