// The keep-awake command against a recorded facility.
#include "keep_awake.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "recording_keep_awake.hpp"

namespace lom {
namespace {

using testing::RecordingKeepAwake;

// Checks the keep-awake command's rules without any system service, by passing in a guard, which
// keeps the held request between calls, and a facility that logs what it is asked. Each test
// drives a short sequence of enable and disable calls, then compares both the answers and the
// facility's log, where a release shows up when the held request is destroyed.
nlohmann::ordered_json answer(const CommandResult& result) {
  // `error()` is evaluated only when the check fails, so it is never read from a successful
  // result.
  EXPECT_TRUE(result.has_value()) << result.error();
  // A failed result becomes JSON null, which equals neither true nor false, so the caller's
  // comparison fails too instead of throwing.
  return result.value_or(nullptr);
}

TEST(KeepAwake, TrueTrueFalseTakesTheRequestOnceAndReleasesIt) {
  RecordingKeepAwake facility;  // outlives the guard, whose held request reports to it
  KeepAwakeGuard guard;
  EXPECT_EQ(answer(set_keep_awake(guard, facility, true)), true);
  EXPECT_EQ(facility.calls, std::vector<std::string>{"request"});
  EXPECT_EQ(answer(set_keep_awake(guard, facility, true)), true);
  EXPECT_EQ(facility.calls, std::vector<std::string>{"request"});
  EXPECT_EQ(answer(set_keep_awake(guard, facility, false)), false);
  EXPECT_EQ(facility.calls, (std::vector<std::string>{"request", "release"}));
}

TEST(KeepAwake, RequestKeepsDisplayAndSystemAwakeWithoutAwayModeNamingTheAlarm) {
  RecordingKeepAwake facility;  // outlives the guard, whose held request reports to it
  KeepAwakeGuard guard;
  answer(set_keep_awake(guard, facility, true));
  // Fatal, because the next line indexes the first request.
  ASSERT_EQ(facility.requests.size(), 1u);
  const auto& options = facility.requests[0];
  EXPECT_TRUE(options.display_required);
  EXPECT_TRUE(options.system_required);
  EXPECT_FALSE(options.away_mode);
  EXPECT_EQ(options.reason, "Alarm\u0103 comenzi viniete \u2014 a\u0219teapt\u0103 comenzi noi");
  EXPECT_EQ(options.application_name, "LOM");
  EXPECT_EQ(options.identifier, "ro.lom.app");
}

TEST(KeepAwake, ReleasingWhenNothingIsHeldAnswersFalseAndCallsNothing) {
  RecordingKeepAwake facility;  // outlives the guard, whose held request reports to it
  KeepAwakeGuard guard;
  EXPECT_EQ(answer(set_keep_awake(guard, facility, false)), false);
  EXPECT_TRUE(facility.calls.empty());
}

TEST(KeepAwake, RefusedRequestAnswersTheMessageAndALaterRequestTriesAgain) {
  RecordingKeepAwake facility;  // outlives the guard, whose held request reports to it
  KeepAwakeGuard guard;
  // The facility logs a request before refusing it, so the log reads one "request" after the
  // refusal. Disabling then adds no "release", as nothing was handed out, and the retry makes it
  // two.
  facility.failures = 1;
  const auto refused = set_keep_awake(guard, facility, true);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), "aser\u021biunea de putere a e\u0219uat: Accesul este interzis. (os error 5)");
  EXPECT_EQ(answer(set_keep_awake(guard, facility, false)), false);
  EXPECT_EQ(facility.calls, std::vector<std::string>{"request"});
  EXPECT_EQ(answer(set_keep_awake(guard, facility, true)), true);
  EXPECT_EQ(facility.calls, (std::vector<std::string>{"request", "request"}));
}

TEST(KeepAwake, PoisonedGuardAnswersThatTheStateIsCorruptAndChangesNothing) {
  RecordingKeepAwake facility;  // outlives the guard, whose held request reports to it
  KeepAwakeGuard guard;
  answer(set_keep_awake(guard, facility, true));
  try {
    // The lock needs a name to live until the throw; unwinding through it is what marks the guard
    // as corrupt.
    auto held = guard.lock();
    throw std::runtime_error("a holder fails");
  } catch (const std::runtime_error&) {
  }
  for (bool enable : {false, true}) {
    const auto result = set_keep_awake(guard, facility, enable);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), "starea keep-awake e corupt\u0103");
  }
  // Neither call got through: no second request, and no release of the one still held.
  EXPECT_EQ(facility.calls, std::vector<std::string>{"request"});
}

}  // namespace
}  // namespace lom
