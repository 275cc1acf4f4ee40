/*
 * Checks that the answer cache evicts the least recently used path by size, and that a remembered
 * miss, a held null, differs from an unknown path.
 */
#include <gtest/gtest.h>

#include "answer_cache.hpp"

namespace {
std::shared_ptr<const lom::ServedFile> file_of(std::size_t size) {
  return std::make_shared<lom::ServedFile>(lom::ServedFile{"text/plain", std::vector<std::uint8_t>(size, 'x')});
}
}  // namespace

TEST(AnswerCache, KeepsRecentAnswersWithinItsBoundAndDropsTheLeastRecent) {
  lom::AnswerCache cache(3000);
  cache.put("/a", file_of(1000));
  cache.put("/b", file_of(1000));
  ASSERT_TRUE(cache.get("/a"));  // /a is now the most recent
  // The three bodies alone add up to exactly 3000, yet /b has to go, so filling the bound with
  // bodies is already too much.
  cache.put("/c", file_of(1000));
  EXPECT_TRUE(cache.get("/a"));
  EXPECT_FALSE(cache.get("/b"));
  EXPECT_TRUE(cache.get("/c"));
  EXPECT_LE(cache.bytes(), 3000u);
}

TEST(AnswerCache, RemembersNotFoundAndSkipsFilesLargerThanItsBound) {
  lom::AnswerCache cache(3000);
  cache.put("/missing", nullptr);
  auto missing = cache.get("/missing");
  ASSERT_TRUE(missing);
  EXPECT_EQ(*missing, nullptr);
  cache.put("/huge", file_of(5000));
  EXPECT_FALSE(cache.get("/huge"));
  EXPECT_TRUE(cache.get("/missing"));
}
