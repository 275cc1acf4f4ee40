#include "assets/asset_lookup.hpp"

#include <array>
#include <string>

#include "assets/brotli_decoding.hpp"
#include "assets/mime_type.hpp"
#include "assets/percent_decoding.hpp"

namespace lom {
namespace {

constexpr std::string_view kRootPage = "/index.html";

// A candidate read as a path: "/" and "\" separate segments, empty ones are dropped.
std::string table_key(std::string_view candidate) {
  std::string key;
  std::size_t start = 0;
  while (start <= candidate.size()) {
    std::size_t end = candidate.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = candidate.size();
    if (end > start) {
      key += '/';
      key.append(candidate.substr(start, end - start));
    }
    start = end + 1;
  }
  return key.empty() ? "/" : key;
}

// The requested path as the candidates are built from it.
std::string requested_path(std::string_view path) {
  if (path.ends_with('/')) path.remove_suffix(1);
  std::string p = percent_decode(path);
  if (p.empty()) return "index.html";
  if (p.front() == '/') p.erase(0, 1);
  return p;
}

const EmbeddedAsset* find_candidate(const AssetTable& table, const std::string& p) {
  const std::array<std::string, 4> candidates = {p, p + ".html", p + "/index.html", "index.html"};
  for (const auto& candidate : candidates) {
    if (const EmbeddedAsset* hit = table.find(table_key(candidate))) return hit;
  }
  return nullptr;
}

std::optional<ResolvedAsset> decompress(const EmbeddedAsset& entry, std::string_view requested) {
  auto bytes = brotli_decompress(entry.data, entry.length);
  if (!bytes) return std::nullopt;
  ResolvedAsset asset;
  asset.mime_type = mime_type_for(*bytes, requested);
  asset.bytes = std::move(*bytes);
  return asset;
}

}  // namespace

const EmbeddedAsset* asset_lookup_entry(const AssetTable& table, std::string_view path) {
  return find_candidate(table, requested_path(path));
}

std::optional<ResolvedAsset> asset_lookup(const AssetTable& table, std::string_view path) {
  const std::string p = requested_path(path);
  const EmbeddedAsset* hit = find_candidate(table, p);
  if (!hit) return std::nullopt;
  return decompress(*hit, p);
}

std::optional<ResolvedAsset> lookup_asset(const AssetTable& table, std::string_view key,
                                          bool index_known, std::size_t /*index_length*/) {
  const std::string p = requested_path(key);
  const EmbeddedAsset* hit = find_candidate(table, p);
  if (!hit) return std::nullopt;
  // The root page found for any key but its own is the lookup's fallback. It is
  // told by the entry found, not by its length: another file may share that length.
  if (index_known && hit->key == kRootPage && key != kRootPage) return std::nullopt;
  return decompress(*hit, p);
}

}  // namespace lom
