/*
 * Pairs a list in order of use with a hash index of iterators into it, so no operation walks the
 * list to find an entry; both must hold the same URLs, and bytes_ the sum of their costs.
 */
#include "answer_cache.hpp"

namespace lom {
namespace {
// What an entry costs beyond its bytes: the URL and the bookkeeping.
constexpr std::size_t kEntryOverhead = 128;
}  // namespace

std::optional<std::shared_ptr<const ServedFile>> AnswerCache::get(std::string_view raw_url) {
  auto it = index_.find(std::string(raw_url));
  if (it == index_.end()) return std::nullopt;
  // Splicing keeps iterators valid, so the index needs no update.
  order_.splice(order_.begin(), order_, it->second);
  return it->second->file;
}

void AnswerCache::put(std::string_view raw_url, std::shared_ptr<const ServedFile> file) {
  const std::size_t cost = kEntryOverhead + raw_url.size() + (file ? file->bytes.size() : 0);
  if (cost > max_bytes_) return;  // too large to keep at all
  if (auto it = index_.find(std::string(raw_url)); it != index_.end()) {
    bytes_ -= it->second->cost;
    order_.erase(it->second);
    index_.erase(it);
  }
  order_.push_front({std::string(raw_url), std::move(file), cost});
  index_[order_.front().url] = order_.begin();
  bytes_ += cost;
  evict();
}

void AnswerCache::evict() {
  while (bytes_ > max_bytes_ && !order_.empty()) {
    bytes_ -= order_.back().cost;
    // The key is read from the node, so this must precede pop_back.
    index_.erase(order_.back().url);
    order_.pop_back();
  }
}

}  // namespace lom
