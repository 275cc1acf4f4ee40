// When the program accepts a WebDriver session: only when the driver started it
// (its --automation argument) with an inspector server on loopback.
#include <gtest/gtest.h>

#include "shell/automation_request.hpp"

namespace lom::shell {
namespace {

TEST(AutomationRequest, OnlyTheDriversStartOverLoopbackTurnsItOn) {
  struct Case {
    std::vector<std::string> args;
    const char* server;
    bool accepted;
  };
  const Case cases[] = {
      {{"--automation"}, "127.0.0.1:41234", true},
      {{"--automation"}, "localhost:41234", true},
      {{"--automation"}, "[::1]:41234", true},
      // A plain start, or one of the two signs without the other.
      {{}, "", false},
      {{}, "127.0.0.1:41234", false},
      {{"--automation"}, "", false},
      {{"--automation=1"}, "127.0.0.1:41234", false},
      // An automation server another machine could reach would hand it the signed-in window.
      {{"--automation"}, "0.0.0.0:41234", false},
      {{"--automation"}, "192.168.1.5:41234", false},
      {{"--automation"}, "127.0.0.1.evil.example:41234", false},
      // Not a port.
      {{"--automation"}, "127.0.0.1", false},
      {{"--automation"}, "127.0.0.1:", false},
      {{"--automation"}, "127.0.0.1:0", false},
      {{"--automation"}, "127.0.0.1:70000", false},
      {{"--automation"}, "127.0.0.1:80x", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(automation_requested(c.args, c.server), c.accepted) << c.server << " args " << c.args.size();
  }
}

}  // namespace
}  // namespace lom::shell
