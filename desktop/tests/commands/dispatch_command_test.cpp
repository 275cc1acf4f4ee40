// The native command handler: which calls reach a body, and the exact
// rejection texts for missing and ill-typed arguments.
#include "commands/dispatch_command.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "alarm_state.hpp"
#include "commands/command_arguments.hpp"

namespace lom {
namespace {

using Payload = decltype(shell::NativeCall::payload);

// The flags given to one worker start, kept so that a test can see what the alarm asked for.
struct StartedWorker {
  SharedFlag stop_flag, playing_flag;
};

// A program's managed states with an alarm whose workers are recorded, not run.
struct Program {
  // Declared before the alarm because the alarm's callback writes to it, so it is also destroyed
  // after the alarm.
  std::vector<StartedWorker> workers;
  // Held here as well as in managed, so that tests can lock the alarm directly and look at its
  // fields.
  std::shared_ptr<AlarmState> alarm = std::make_shared<AlarmState>([this](SharedFlag stop, SharedFlag playing) {
    workers.push_back({std::move(stop), std::move(playing)});
  });
  shell::ManagedStates managed;
  Program() { managed.put(alarm); }

  // Keeps apart whether the name was recognised (known) and how often it was answered (replies). A
  // result stays empty if no answer came, so tests check replies or known before reading it.
  struct Outcome {
    bool known = false;
    int replies = 0;
    std::optional<CommandResult> result;
  };
  // The callback writes to a local variable, so only answers given before dispatch_command returns
  // are counted.
  Outcome call(const std::string& command, Payload payload) {
    Outcome outcome;
    shell::NativeCall native{command, std::move(payload), &managed, [&outcome](CommandResult result) {
                               ++outcome.replies;
                               outcome.result = std::move(result);
                             }};
    outcome.known = dispatch_command(native);
    return outcome;
  }
};

// Malformed text throws, so a typing error in a case fails the test instead of passing as an odd
// payload.
Payload json(const char* text) { return nlohmann::json::parse(text); }

// Each case sets exactly one of rejects and resolves. The loop looks at rejects first and
// otherwise reads resolves without checking that it is there.
struct Case {
  const char* what;
  const char* command;
  Payload payload;
  std::optional<std::string> rejects;      // the exact rejection text
  std::optional<nlohmann::json> resolves;  // the answer otherwise
};

// The rejection texts are compared whole, so changing any wording in the argument reader means
// changing it here too.
TEST(DispatchCommand, ArgumentsAreReadStrictlyAndTheFirstFailureEndsTheCall) {
  const std::string sign = "invalid args `slotId` for command `pkcs11_sign`: ";
  // The pkcs11_sign cases fix the reading order: modulePath, slotId, pin, dataB64. With module
  // path and PIN both missing only the first is named, and a module path of the wrong type is
  // reported before the missing keys after it. The slot id 18446744073709551616 is 2^64, one more
  // than 64 bits hold, so the JSON parser stores it as a floating point number and the text shows
  // it with ".0". A wrong PIN gives its type alone, "integer", where other arguments also show the
  // value.
  const std::vector<Case> cases = {
      {"slot id written as 1.0 is a floating point number",
       "pkcs11_sign",
       json(R"({"modulePath":"/m.so","slotId":1.0,"pin":"1234","dataB64":"AA=="})"),
       sign + "invalid type: floating point `1.0`, expected u64",
       {}},
      {"negative slot id is out of range",
       "pkcs11_sign",
       json(R"({"modulePath":"/m.so","slotId":-1,"pin":"1234","dataB64":"AA=="})"),
       sign + "invalid value: integer `-1`, expected u64",
       {}},
      {"exponent form is read as floating point",
       "pkcs11_sign",
       json(R"({"modulePath":"/m.so","slotId":1e2,"pin":"1234","dataB64":"AA=="})"),
       sign + "invalid type: floating point `100.0`, expected u64",
       {}},
      {"one past the largest slot id is a floating point number",
       "pkcs11_sign",
       json(R"({"modulePath":"/m.so","slotId":18446744073709551616,"pin":"1234","dataB64":"AA=="})"),
       sign + "invalid type: floating point `18446744073709551616.0`, expected u64",
       {}},
      {"slot id as a string",
       "pkcs11_sign",
       json(R"({"modulePath":"/m.so","slotId":"5","pin":"1234","dataB64":"AA=="})"),
       sign + "invalid type: string \"5\", expected u64",
       {}},
      {"with module path and PIN both missing only the module path is named",
       "pkcs11_sign",
       json(R"({"slotId":1,"dataB64":"AA=="})"),
       "command pkcs11_sign missing required key modulePath",
       {}},
      {"module path given as true",
       "pkcs11_sign",
       json(R"({"modulePath":true})"),
       "invalid args `modulePath` for command `pkcs11_sign`: invalid type: boolean `true`, expected a string",
       {}},
      {"module path given as an object",
       "pkcs11_sign",
       json(R"({"modulePath":{"a":1}})"),
       "invalid args `modulePath` for command `pkcs11_sign`: invalid type: map, expected a string",
       {}},
      {"a PIN of the wrong type is refused without showing it",
       "pkcs11_sign",
       json(R"({"modulePath":"/m.so","slotId":3,"pin":987654,"dataB64":"AA=="})"),
       "invalid args `pin` for command `pkcs11_sign`: invalid type: integer, expected a string",
       {}},
      {"data given as null",
       "pkcs11_sign",
       json(R"({"modulePath":"/m.so","slotId":3,"pin":"1","dataB64":null})"),
       "invalid args `dataB64` for command `pkcs11_sign`: invalid type: null, expected a string",
       {}},
      {"PIN missing after valid module path and slot",
       "pkcs11_sign",
       json(R"({"modulePath":"/m.so","slotId":3})"),
       "command pkcs11_sign missing required key pin",
       {}},
      {"empty module list finds no tokens",
       "pkcs11_discover",
       json(R"({"modulePaths":[]})"),
       {},
       nlohmann::json::array()},
      {"a module that does not load finds no tokens",
       "pkcs11_discover",
       json(R"({"modulePaths":["/nonexistent/module.so","/nonexistent/module.so"]})"),
       {},
       nlohmann::json::array()},
      {"module list given as a string",
       "pkcs11_discover",
       json(R"({"modulePaths":"/m.so"})"),
       "invalid args `modulePaths` for command `pkcs11_discover`: invalid type: string \"/m.so\", expected a sequence",
       {}},
      {"module list with a number in it",
       "pkcs11_discover",
       json(R"({"modulePaths":["/m.so",2]})"),
       "invalid args `modulePaths` for command `pkcs11_discover`: invalid type: integer `2`, expected a string",
       {}},
      {"keep-awake with the number 1",
       "set_keep_awake",
       json(R"({"enable":1})"),
       "invalid args `enable` for command `set_keep_awake`: invalid type: integer `1`, expected a boolean",
       {}},
      {"keep-awake released while none is held", "set_keep_awake", json(R"({"enable":false,"extra":1})"), {}, false},
      {"keep-awake called with a byte payload",
       "set_keep_awake",
       Payload{std::vector<std::uint8_t>{1, 2, 3}},
       "command set_keep_awake expected a value for key enable but the IPC call used a bytes payload",
       {}},
      {"ringing given as the string \"true\"",
       "set_order_alarm",
       json(R"({"playing":"true"})"),
       "invalid args `playing` for command `set_order_alarm`: invalid type: string \"true\", expected a boolean",
       {}},
      {"ringing given as a string with quotes and a line break",
       "set_order_alarm",
       json(R"({"playing":"a\"b\n"})"),
       "invalid args `playing` for command `set_order_alarm`: invalid type: string \"a\\\"b\\n\", expected a boolean",
       {}},
      {"ringing given as 0",
       "set_order_alarm",
       json(R"({"playing":0})"),
       "invalid args `playing` for command `set_order_alarm`: invalid type: integer `0`, expected a boolean",
       {}},
      {"arming with arguments that are not an object",
       "set_alarm_active",
       json("[true]"),
       "command set_alarm_active missing required key active",
       {}},
      {"arming with no arguments",
       "set_alarm_active",
       json("null"),
       "command set_alarm_active missing required key active",
       {}},
      {"arming with a byte payload",
       "set_alarm_active",
       Payload{std::vector<std::uint8_t>{}},
       "command set_alarm_active expected a value for key active but the IPC call used a bytes payload",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new program for each case, so that no alarm state or recorded worker carries over to the
    // next.
    Program program;
    const auto outcome = program.call(c.command, c.payload);
    EXPECT_TRUE(outcome.known);
    // Stops the test unless there is exactly one answer, because the next line reads the result
    // without a check.
    ASSERT_EQ(outcome.replies, 1);
    const CommandResult& result = *outcome.result;
    if (c.rejects) {
      ASSERT_FALSE(result.has_value()) << result->dump();
      EXPECT_EQ(result.error(), *c.rejects);
      // 987654 is the ill-typed PIN from the table; no rejection text may repeat it.
      EXPECT_EQ(result.error().find("987654"), std::string::npos);
    } else {
      ASSERT_TRUE(result.has_value()) << result.error();
      // Printing and parsing again compares plain JSON values, whatever type the answer itself
      // has.
      EXPECT_EQ(nlohmann::json::parse(result->dump()), *c.resolves);
    }
    // A rejected call changes no state.
    EXPECT_TRUE(program.workers.empty());
  }
}

// The names are near misses: one cut short, one with a capital, one with a trailing space, an
// empty one and a plugin command. Matching is therefore exact. The false return without a reply
// leaves the single answer to the caller, and a reply here would lead to two.
TEST(DispatchCommand, UnknownNamesAreLeftToTheShellWithoutAnAnswer) {
  for (const char* name : {"set_alarm", "Set_keep_awake", "set_keep_awake ", "", "plugin:app|version"}) {
    SCOPED_TRACE(name);
    Program program;
    const auto outcome = program.call(name, json(R"({"enable":true})"));
    EXPECT_FALSE(outcome.known);
    EXPECT_EQ(outcome.replies, 0);
  }
}

// The page sends a state of its own with active set to false, yet the registered alarm ends up
// active. Arming starts a worker that is silent at first, so its playing flag is still false.
TEST(DispatchCommand, ArmingUsesTheRegisteredStateAndIgnoresAStateKeyFromThePage) {
  Program program;
  const auto outcome = program.call("set_alarm_active", json(R"({"active":true,"state":{"active":false}})"));
  ASSERT_EQ(outcome.replies, 1);
  ASSERT_TRUE(outcome.result->has_value()) << outcome.result->error();
  EXPECT_TRUE((*outcome.result)->is_null());
  ASSERT_EQ(program.workers.size(), 1u);
  EXPECT_FALSE(program.workers[0].playing_flag->load());
  // Locking gives a result that may hold an error, so the first star reaches the guard and the
  // arrow the fields behind it.
  auto fields = program.alarm->lock();
  EXPECT_TRUE((*fields)->active);
}

// Silencing works on the worker that ringing started: the stop flag checked at the end belongs to
// the first recorded start.
TEST(DispatchCommand, RingingAndSilencingReachTheAlarm) {
  Program program;
  auto ring = program.call("set_order_alarm", json(R"({"playing":true})"));
  ASSERT_TRUE(ring.result->has_value());
  EXPECT_TRUE((*ring.result)->is_null());
  ASSERT_EQ(program.workers.size(), 1u);
  EXPECT_TRUE(program.workers[0].playing_flag->load());
  auto silence = program.call("set_order_alarm", json(R"({"playing":false})"));
  ASSERT_TRUE(silence.result->has_value());
  EXPECT_TRUE(program.workers[0].stop_flag->load());
}

TEST(DispatchCommand, PoisonedAlarmAnswersTheLockMessage) {
  Program program;
  try {
    // The guard needs a name so that it is still held when the exception is thrown. Its release
    // during unwinding is what poisons the lock; a temporary would be released normally before the
    // throw.
    auto fields = program.alarm->lock();
    throw std::runtime_error("a holder fails");
  } catch (const std::runtime_error&) {
  }
  auto outcome = program.call("set_alarm_active", json(R"({"active":true})"));
  ASSERT_FALSE(outcome.result->has_value());
  EXPECT_EQ(outcome.result->error(), "poisoned lock: another task failed inside");
  // The command gives up at the lock, before any worker is started.
  EXPECT_TRUE(program.workers.empty());
}

// 18446744073709551615 is 2^64 - 1, the largest value an unsigned 64-bit slot id can take. One
// more is refused in the table above.
TEST(DispatchCommand, LargestSlotIdIsAcceptedAndTheSigningBodyAnswers) {
  Program program;
  auto outcome = program.call(
      "pkcs11_sign",
      json(R"({"modulePath":"/nonexistent/module.so","slotId":18446744073709551615,"pin":"1234","dataB64":"AA=="})"));
  ASSERT_EQ(outcome.replies, 1);
  // No such module: the body's own failure, not an argument error.
  ASSERT_FALSE(outcome.result->has_value());
  // Searching backwards from position 0 tests only the start of the text. The two prefixes are
  // those of the argument errors, so neither may appear, and the PIN may not appear anywhere.
  EXPECT_EQ(outcome.result->error().rfind("invalid args", 0), std::string::npos) << outcome.result->error();
  EXPECT_EQ(outcome.result->error().rfind("command ", 0), std::string::npos) << outcome.result->error();
  EXPECT_EQ(outcome.result->error().find("1234"), std::string::npos) << outcome.result->error();
}

// The bus address stays set for the rest of the process, so tests that run later see it too.
TEST(DispatchCommand, KeepAwakeRefusedByThePlatformAnswersItsOwnMessage) {
  // No bus at this address: the request fails and nothing is held.
  setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/lom-test-bus", 1);
  Program program;
  auto outcome = program.call("set_keep_awake", json(R"({"enable":true})"));
  ASSERT_EQ(outcome.replies, 1);
  ASSERT_FALSE(outcome.result->has_value());
  // Only the start is compared, since what follows the colon is the reason for this particular
  // failure.
  EXPECT_EQ(outcome.result->error().rfind("aser\u021biunea de putere a e\u0219uat: ", 0), 0u)
      << outcome.result->error();
  // After the failed request there is nothing to release, and the answer is false rather than an
  // error.
  auto release = program.call("set_keep_awake", json(R"({"enable":false})"));
  ASSERT_TRUE(release.result->has_value());
  EXPECT_EQ(*release.result, false);
}

// The name is known, so the call returns true and must be answered here, with an error, although
// there is no alarm to act on.
TEST(DispatchCommand, AlarmCommandWithoutARegisteredStateIsRefused) {
  shell::ManagedStates nothing;
  std::optional<CommandResult> answer;
  shell::NativeCall call{"set_order_alarm", json(R"({"playing":true})"), &nothing,
                         [&](CommandResult result) { answer = std::move(result); }};
  EXPECT_TRUE(dispatch_command(call));
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->has_value());
}

}  // namespace
}  // namespace lom

namespace lom {
namespace {

// The call object belongs to the test, so its arguments can be inspected after the command has
// finished. The module does not exist, so this also covers a signing call that fails.
TEST(DispatchCommand, ASigningCallLeavesNoPinInItsArguments) {
  Program program;
  shell::NativeCall native{"pkcs11_sign",
                           nlohmann::json::parse(R"({"modulePath": "/nonexistent/module.so", "slotId": 1,
                                                     "pin": "123456", "dataB64": "aGVsbG8="})"),
                           &program.managed, [](CommandResult) {}};
  ASSERT_TRUE(dispatch_command(native));
  // The key has to remain with an empty text. Had it been removed, the lookup would insert null,
  // which is not equal to "".
  EXPECT_EQ(std::get<nlohmann::json>(native.payload)["pin"], "");
}

}  // namespace
}  // namespace lom

namespace lom {
namespace {

// Everything a string's own buffer still holds, in use or left over.
std::string_view whole_buffer(std::string& text) { return {text.data(), text.capacity()}; }

// Covers moving a secret from one holder to another, where the new holder must have the text and
// the old one must have none of it left.
TEST(DispatchCommand, APinPassedOnLeavesNoCopyInTheHolderItCameFrom) {
  const Payload payload = nlohmann::json::parse(R"({"pin":"123456"})");
  const CommandArguments args("pkcs11_sign", payload);
  auto read = args.secret_string("pin");
  ASSERT_TRUE(read);
  SecretArgument passed_on(std::move(*read));
  EXPECT_EQ(passed_on.text(), "123456");
  // A short text lives inside the holder; moving it on copies it and leaves the old bytes.
  EXPECT_EQ(whole_buffer(read->text()).find_first_of("123456"), std::string_view::npos);
}

}  // namespace
}  // namespace lom
