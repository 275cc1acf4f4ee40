#include "assets/path_resolution.hpp"

#include <algorithm>

#include "assets/asset_lookup.hpp"
#include "assets/percent_decoding.hpp"

namespace lom {
namespace {

std::optional<ResolvedAsset> traced_lookup(const AssetTable& table, const std::string& key,
                                           bool index_known, std::size_t index_length,
                                           const LookupTrace& trace) {
  if (trace) trace(key);
  return lookup_asset(table, key, index_known, index_length);
}

std::vector<std::string> split_segments(std::string_view path) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find('/', start);
    segments.emplace_back(path.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return segments;
}

std::string join(const std::vector<std::string>& segments) {
  std::string out;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i) out += '/';
    out += segments[i];
  }
  return out;
}

}  // namespace

std::optional<ResolvedAsset> resolve_placeholder_route(const AssetTable& table,
                                                       const std::vector<std::string>& segments,
                                                       std::string_view suffix, std::size_t keep,
                                                       bool index_known, std::size_t index_length,
                                                       const LookupTrace& trace) {
  const std::size_t n = segments.size();
  if (n <= keep + 1) return std::nullopt;
  // Every candidate has as many segments as the path (one more with a suffix);
  // when no key of the table is that deep, none can be found. Deep paths would
  // otherwise cost a number of lookups that grows with the square of their depth.
  const std::size_t depth = n - 1 + static_cast<std::size_t>(std::ranges::count(suffix, '/'));
  if (depth > table.max_key_depth) return std::nullopt;
  const std::size_t last = n - keep - 1;
  for (std::size_t i = last; i >= 1; --i) {
    auto candidate = segments;
    candidate[i] = "_";
    if (auto hit = traced_lookup(table, join(candidate) + std::string(suffix), index_known, index_length, trace))
      return hit;
  }
  for (std::size_t j = last; j >= 1; --j) {
    auto candidate = segments;
    for (std::size_t i = j; i <= last; ++i) candidate[i] = "_";
    if (auto hit = traced_lookup(table, join(candidate) + std::string(suffix), index_known, index_length, trace))
      return hit;
  }
  return std::nullopt;
}

std::optional<ResolvedAsset> resolve_asset(const AssetTable& table, std::string_view raw_url,
                                           const LookupTrace& trace) {
  const std::string_view path = raw_url.substr(0, raw_url.find('?'));
  const std::string decoded = percent_decode(path);

  // The root page's length is a constant of the build: nothing is decompressed for it.
  const EmbeddedAsset* index = table.find("/index.html");
  const bool index_known = index != nullptr;
  const std::size_t index_length = index ? index->length : 0;

  if (decoded.empty() || decoded == "/") return asset_lookup(table, "/index.html");

  if (auto hit = traced_lookup(table, decoded, index_known, index_length, trace)) return hit;

  std::string trimmed = decoded;
  while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
  const std::size_t slash = trimmed.rfind('/');
  const std::string_view last = slash == std::string::npos ? std::string_view(trimmed)
                                                           : std::string_view(trimmed).substr(slash + 1);
  if (last.find('.') != std::string_view::npos) {
    if (auto hit = resolve_placeholder_route(table, split_segments(trimmed), "", 1, index_known, index_length, trace))
      return hit;
    // The client's router asks for a page's payload by extending the address it runs on:
    // "/nir/" gives "/nir/index.txt", but a page opened without its trailing slash ("/nir",
    // a typed address, a bookmark, a target handed over from outside) gives "/nir.txt".
    // That is the payload "/nir/index.txt" (or its dynamic route's) the export holds.
    constexpr std::string_view kPayload = ".txt";
    if (trimmed.ends_with(kPayload) && last.size() > kPayload.size() && last != "index.txt") {
      const std::string page = trimmed.substr(0, trimmed.size() - kPayload.size());
      if (auto hit = traced_lookup(table, page + "/index.txt", index_known, index_length, trace)) return hit;
      return resolve_placeholder_route(table, split_segments(page), "/index.txt", 0, index_known, index_length, trace);
    }
    return std::nullopt;
  }
  if (auto hit = traced_lookup(table, trimmed + "/index.html", index_known, index_length, trace)) return hit;
  return resolve_placeholder_route(table, split_segments(trimmed), "/index.html", 0, index_known, index_length,
                                   trace);
}

}  // namespace lom
