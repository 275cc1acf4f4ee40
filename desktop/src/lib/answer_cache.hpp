#pragma once
// A bounded, least-recently-used cache of the local server's answers by raw URL.
// The asset table is constant, so a cached answer is exactly what resolving the
// URL again would give; it only saves decompressing the same file on every load.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lom {

struct ServedFile {
  std::string mime_type;
  std::vector<std::uint8_t> bytes;
};

class AnswerCache {
 public:
  explicit AnswerCache(std::size_t max_bytes) : max_bytes_(max_bytes) {}

  // The cached answer for a URL: a file, or a null pointer for "not found".
  std::optional<std::shared_ptr<const ServedFile>> get(std::string_view raw_url);
  void put(std::string_view raw_url, std::shared_ptr<const ServedFile> file);

  std::size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    std::string url;
    std::shared_ptr<const ServedFile> file;
    std::size_t cost;
  };
  void evict();

  std::size_t max_bytes_;
  std::size_t bytes_ = 0;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace lom
