#pragma once
// The web client compiled into the program: every file Brotli-compressed under
// its path key, in a perfect-hash table generated at build time.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lom {

struct EmbeddedAsset {
  std::string_view key;               // "/start/index.html"
  std::span<const std::uint8_t> data; // Brotli stream of the file
  std::size_t length;                 // decompressed length, fixed by the build
};

struct InlineScriptHash {
  std::string_view kind;  // "script"
  std::string_view hash;  // "'sha256-...'"
};

// Hash and displace: one keyed hash of a key picks a displacement pair, which
// picks the one slot the key can occupy.
struct AssetTable {
  std::uint64_t seed;
  std::span<const std::uint32_t> displacements;  // pairs (d1, d2), flattened
  std::span<const EmbeddedAsset> entries;
  // The most "/" any key holds ("/contracte/_/edit/index.html": 4); written by
  // the generator. A table made by hand does not know it.
  std::size_t max_key_depth = std::numeric_limits<std::size_t>::max();

  // The entry stored under exactly this key, or null.
  const EmbeddedAsset* find(std::string_view key) const;
};

// The exported web client of this build.
extern const AssetTable EMBEDDED_ASSETS;

// Beside it, the hashes of the pages' inline scripts, for a content-security
// policy. No policy is configured, so nothing reads them.
extern const std::span<const InlineScriptHash> INLINE_SCRIPT_HASHES;

struct ResolvedAsset {
  std::vector<std::uint8_t> bytes;
  std::string mime_type;
  std::optional<std::string> csp_header;
};

}  // namespace lom
