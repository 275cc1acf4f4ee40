/*
 * Checks parsing and ordering of semantic versions. Most cases go through `v`, which reports a
 * text that does not parse; the malformed texts call the parser directly, as there a failure is
 * the expected result.
 */
#include <gtest/gtest.h>

#include "semantic_version.hpp"

namespace lom::updater {
namespace {

// The check is not fatal: after a failed parse the caller goes on with a default version, and the
// test is already marked failed.
SemanticVersion v(const char* text) {
  auto parsed = parse_semantic_version(text);
  EXPECT_TRUE(parsed) << text;
  return parsed.value_or(SemanticVersion{});
}

TEST(SemanticVersion, NewerVersionsCompareGreaterByTheRulesOfPrecedence) {
  struct Case {
    const char* lower;
    const char* higher;
  };
  // Numbers compare by value, so beta.2 is below beta.11, and a numeric identifier is below one
  // with letters, so 1.0.0-1 is below 1.0.0-a.
  const Case cases[] = {
      {"1.3.3", "1.3.4"},           {"1.3.3", "1.4.0"},         {"1.3.3", "2.0.0"},
      {"1.3.9", "1.3.10"},          {"1.9.0", "1.10.0"},        {"1.4.0-beta.1", "1.4.0"},
      {"1.4.0-alpha", "1.4.0-alpha.1"}, {"1.4.0-alpha.1", "1.4.0-alpha.beta"},
      {"1.4.0-alpha.beta", "1.4.0-beta"}, {"1.4.0-beta.2", "1.4.0-beta.11"},
      {"1.4.0-beta.11", "1.4.0-rc.1"}, {"1.3.3", "1.4.0-rc.1"},  {"1.0.0-1", "1.0.0-a"},
  };
  for (const auto& c : cases) {
    EXPECT_LT(v(c.lower), v(c.higher)) << c.lower << " < " << c.higher;
    EXPECT_GT(v(c.higher), v(c.lower)) << c.higher << " > " << c.lower;
  }
}

// Equality must ignore the build text, although parsing keeps it in `build`.
TEST(SemanticVersion, BuildMetadataAndALeadingVDoNotMakeAVersionNewer) {
  EXPECT_EQ(v("1.3.3"), v("1.3.3+build.7"));
  EXPECT_EQ(v("1.3.3"), v("v1.3.3"));
  EXPECT_FALSE(v("1.3.3+build.9") > v("1.3.3"));
}

TEST(SemanticVersion, MalformedVersionsAreRejected) {
  for (const char* text : {"", "1", "1.3", "1.3.3.1", "01.3.3", "1.03.3", "1.3.3-", "1.3.3-beta..1",
                           "1.3.3-01", "1.3.3+", "1.3.x", " 1.3.3", "1.3.3-beta_1", "-1.3.3", "1.3.3 "}) {
    EXPECT_FALSE(parse_semantic_version(text)) << "'" << text << "'";
  }
}

TEST(SemanticVersion, ReadsTheParts) {
  auto version = v("10.20.30-rc.1+sha.5114f85");
  EXPECT_EQ(version.major, 10u);
  EXPECT_EQ(version.minor, 20u);
  EXPECT_EQ(version.patch, 30u);
  EXPECT_EQ(version.pre_release, (std::vector<std::string>{"rc", "1"}));
  EXPECT_EQ(version.build, "sha.5114f85");
}

}  // namespace
}  // namespace lom::updater
