#pragma once
// Turning a request's raw URL into the file to send, including the pages of
// dynamic routes, which the export stores once under the segment "_".
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/embedded_asset.hpp"

namespace lom {

// Called with every key handed to the filtered lookup, in order (for tests).
using LookupTrace = std::function<void(std::string_view key)>;

std::optional<ResolvedAsset> resolve_asset(const AssetTable& table, std::string_view raw_url,
                                           const LookupTrace& trace = {});

std::optional<ResolvedAsset> resolve_placeholder_route(const AssetTable& table,
                                                       const std::vector<std::string>& segments,
                                                       std::string_view suffix, std::size_t keep,
                                                       bool index_known, std::size_t index_length,
                                                       const LookupTrace& trace = {});

}  // namespace lom
