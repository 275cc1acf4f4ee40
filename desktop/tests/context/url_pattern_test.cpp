// Page URLs taken apart, and the grant patterns that match them whole.
#include "url_pattern.hpp"

#include <gtest/gtest.h>

namespace lom {
namespace {

TEST(PageUrl, SplitsSchemeHostPortPathQueryAndFragment) {
  // Scheme and host come back in lower case although the input mixes cases. The "User:pw@" part
  // must not leak into the host, and query and fragment are given without their leading "?" and
  // "#".
  auto url = parse_url("HTTP://User:pw@LocalHost:1430/a/b?q=1#frag");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->scheme, "http");
  EXPECT_TRUE(url->has_authority);
  EXPECT_EQ(url->host, "localhost");
  EXPECT_EQ(url->port, 1430);
  EXPECT_EQ(url->path, "/a/b");
  EXPECT_EQ(url->query, "q=1");
  EXPECT_EQ(url->fragment, "frag");
}

TEST(PageUrl, DropsTheSchemesDefaultPortAndReadsPortsAsNumbers) {
  EXPECT_EQ(parse_url("http://localhost:80/")->port, std::nullopt);
  EXPECT_EQ(parse_url("https://localhost:443/")->port, std::nullopt);
  EXPECT_EQ(parse_url("https://localhost:80/")->port, 80);
  // The port is compared as a number, so a leading zero makes no difference: "01430" gives 1430. A
  // colon with nothing after it, as in the next case, counts as no port.
  EXPECT_EQ(parse_url("http://localhost:01430/")->port, 1430);
  EXPECT_EQ(parse_url("http://localhost:/")->port, std::nullopt);
  // The brackets stay part of the host, so the colons inside them are not mistaken for the one
  // before the port.
  EXPECT_EQ(parse_url("http://[::1]:1430/")->host, "[::1]");
}

TEST(PageUrl, RefusesWhatIsNoAbsoluteUrl) {
  for (const char* bad :
       {"", "/start", "1430:x", "http:", "http:localhost", "http://", "http://:1430/", "http://localhost:65536/",
        "http://localhost:14a0/", "http://local host/", "http://localhost/\t", "http://[::1/", "http://a<b/"}) {
    EXPECT_FALSE(parse_url(bad).has_value()) << bad;
  }
}

struct PatternCase {
  const char* pattern;
  const char* url;
  bool matches;
};

// The port cases guard against comparing by prefix: 14300 begins with 1430, and 1430 begins with
// 143, yet neither pair matches. A bare "?" or "#" in a pattern counts as unwritten and so
// restricts nothing.
const PatternCase kPatternCases[] = {
    // A pattern without path, query or fragment accepts any.
    {"http://localhost:1430", "http://localhost:1430", true},
    {"http://localhost:1430", "http://localhost:1430/", true},
    {"http://localhost:1430", "http://localhost:1430/dashboard/x?y=1#z", true},
    {"http://localhost:1430/", "http://localhost:1430/anything", true},
    {"http://localhost:1430/?#", "http://localhost:1430/anything?a#b", true},
    // Scheme, host and port are matched exactly.
    {"http://localhost:1430", "http://localhost:14300/", false},
    {"http://localhost:1430", "http://localhost:143/", false},
    {"http://localhost:1430", "http://localhost:1430.evil.com/", false},
    {"http://localhost:1430", "http://evil.localhost:1430/", false},
    {"http://localhost:1430", "https://localhost:1430/", false},
    {"http://localhost:1430", "ws://localhost:1430/", false},
    {"http://localhost:1430", "http://127.0.0.1:1430/", false},
    {"http://127.0.0.1:1430", "http://127.0.0.1:1430/start", true},
    {"http://localhost", "http://localhost:80/", true},
    {"http://localhost", "http://localhost:1430/", false},
    // A written path, query or fragment is matched whole, with "*" as a wildcard.
    {"http://localhost:1430/app", "http://localhost:1430/app", true},
    {"http://localhost:1430/app", "http://localhost:1430/app/x", false},
    {"http://localhost:1430/app/*", "http://localhost:1430/app/x", true},
    {"http://localhost:1430/app?x=1", "http://localhost:1430/app?x=2", false},
    {"http://localhost:1430/app?x=1", "http://localhost:1430/app?x=1", true},
};

TEST(UrlPattern, MatchesTheWholeUrl) {
  for (const PatternCase& c : kPatternCases) {
    auto pattern = UrlPattern::parse(c.pattern);
    // The assertion has to come before the next line, which dereferences the parsed pattern.
    ASSERT_TRUE(pattern) << c.pattern;
    EXPECT_EQ(pattern->matches(c.url), c.matches) << c.pattern << " vs " << c.url;
  }
}

// "mailto:x@y" has a scheme but no "//" and therefore no host to compare, so it cannot become a
// pattern.
TEST(UrlPattern, NeedsAHost) {
  EXPECT_FALSE(UrlPattern::parse("localhost:1430"));
  EXPECT_FALSE(UrlPattern::parse("mailto:x@y"));
  EXPECT_FALSE(UrlPattern::parse(""));
}

TEST(Glob, StarMatchesAnyRun) {
  EXPECT_TRUE(glob_match("*", ""));
  EXPECT_TRUE(glob_match("mailto:*", "mailto:"));
  // The text has two "b"s, and the stars can absorb either one as long as the final "c" is
  // reached. Without that "c" the same pattern fails, because the end of the text is bound to the
  // end of the pattern.
  EXPECT_TRUE(glob_match("a*b*c", "aXbYbZc"));
  EXPECT_FALSE(glob_match("a*b*c", "aXbYbZ"));
  EXPECT_TRUE(glob_match("main", "main"));
  EXPECT_FALSE(glob_match("main", "mainx"));
  EXPECT_FALSE(glob_match("http://*", "https://x"));
}

}  // namespace
}  // namespace lom
