/*
 * Finds a key with one hash, one displacement pair and one comparison, without probing further
 * slots.
 */
#include "assets/embedded_asset.hpp"

#include "perfect_hash.hpp"

namespace lom {

const EmbeddedAsset* AssetTable::find(std::string_view key) const {
  // Both sizes serve as divisors below.
  if (entries.empty() || displacements.empty()) return nullptr;
  const auto h = phf::hash(key, seed);
  const std::size_t bucket = (h.g % (displacements.size() / 2)) * 2;
  const std::uint32_t slot =
      phf::displace(h.f1, h.f2, displacements[bucket], displacements[bucket + 1]) %
      static_cast<std::uint32_t>(entries.size());
  const EmbeddedAsset& entry = entries[slot];
  // An unknown key also lands on some slot, so the comparison decides.
  return entry.key == key ? &entry : nullptr;
}

}  // namespace lom
