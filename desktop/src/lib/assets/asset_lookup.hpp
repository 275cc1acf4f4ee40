#pragma once
// Finding a file of the embedded web client by path.
#include <functional>
#include <optional>
#include <string_view>

#include "assets/embedded_asset.hpp"

namespace lom {

// The shell's asset lookup: tries the path, then ".html", then "/index.html",
// and finally the root page, so it answers something for almost any path.
std::optional<ResolvedAsset> asset_lookup(const AssetTable& table, std::string_view path);

// The same walk, answering the entry found without decompressing it.
const EmbeddedAsset* asset_lookup_entry(const AssetTable& table, std::string_view path);

// The program's filter in front of the asset lookup: a path that names no file
// answers nothing instead of the root page.
std::optional<ResolvedAsset> lookup_asset(const AssetTable& table, std::string_view key,
                                          bool index_known, std::size_t index_length);

}  // namespace lom
