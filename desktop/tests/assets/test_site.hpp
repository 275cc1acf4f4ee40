#pragma once
#include <string>

#include "assets/embedded_asset.hpp"

namespace lom {
// The small exported site under fixture_site/, compiled like the real one.
extern const AssetTable TEST_SITE_ASSETS;
extern const std::span<const InlineScriptHash> TEST_SITE_INLINE_SCRIPT_HASHES;
}  // namespace lom

inline std::string text_of(const lom::ResolvedAsset& asset) {
  return std::string(asset.bytes.begin(), asset.bytes.end());
}
