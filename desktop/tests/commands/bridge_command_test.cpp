// The five native commands as a page of the main window reaches them: through
// the shell's bridge router, its grant check and then the command handler.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <vector>

#include "alarm_state.hpp"
#include "app_context.hpp"
#include "commands/dispatch_command.hpp"
#include "shell/bridge_router.hpp"

namespace lom {
namespace {

// Sends messages to the native commands through a real bridge router and checks both the answers
// and what the alarm was asked to do. Each test builds its own Bridge, whose alarm records the two
// flags of every worker start here instead of running a worker. Most calls go through
// Bridge::call, which parses a message and routes it for a chosen window and page. The PIN test
// hands raw text to the router's receive instead, then searches the process's own memory for
// pieces of the PIN.
struct StartedWorker {
  SharedFlag stop_flag, playing_flag;
};

// Must stay where it was built: the alarm's callback captures this, so a moved or copied Bridge
// would still record into the old object's workers.
struct Bridge {
  AssetTable no_assets{0, {}, {}};
  // The context keeps the address of the table it is built from, so no_assets has to be declared
  // before it and live as long.
  AppContext context = build_context(no_assets);
  std::vector<std::unique_ptr<shell::Service>> services;
  std::vector<StartedWorker> workers;
  shell::ManagedStates managed;
  std::shared_ptr<LocalServerBinding> binding = std::make_shared<LocalServerBinding>();
  shell::LocalOriginGuard guard;
  // Optional so that it can be built last, in the constructor body, once the alarm is registered
  // and the guard is serving.
  std::optional<shell::BridgeRouter> router;

  Bridge() {
    // Nothing runs here, so the flags keep whatever values the alarm itself gives them and the
    // tests can read them without waiting.
    managed.put(std::make_shared<AlarmState>([this](SharedFlag stop, SharedFlag playing) {
      workers.push_back({std::move(stop), std::move(playing)});
    }));
    binding->bound = true;
    guard.serve(LOCAL_SERVER_PORT, binding);
    router.emplace(context, services, managed, dispatch_command, guard);
  }

  // The answer lands in a local variable, so the router has to reply before route returns; a later
  // reply would count as none. Without an answer the test is marked as failed, and the error
  // returned in its place lets the caller's own checks still run.
  CommandResult call(const char* message, std::string_view window = "main",
                     std::string_view page = "http://localhost:1430/admin/comenzi-viniete") {
    auto parsed = shell::parse_bridge_message(message);
    EXPECT_TRUE(parsed) << message;
    std::optional<CommandResult> answer;
    router->route(
        std::move(*parsed), shell::CallSite{window, page, true},
        [&](CommandResult result) { answer = std::move(result); }, nullptr, nullptr);
    EXPECT_TRUE(answer) << "no answer to " << message;
    return answer.value_or(command_error("no answer"));
  }
};

// A successful alarm command answers JSON null. The playing flag is already set when the start is
// recorded, so a worker would ring from its first moment.
TEST(NativeCommandsThroughTheBridge, TheMainWindowRingsTheAlarm) {
  Bridge bridge;
  auto answer = bridge.call(R"({"key":"k","cmd":"set_order_alarm","args":{"playing":true}})");
  ASSERT_TRUE(answer.has_value()) << answer.error();
  EXPECT_TRUE(answer->is_null());
  ASSERT_EQ(bridge.workers.size(), 1u);
  EXPECT_TRUE(bridge.workers[0].playing_flag->load());
}

// Both calls get through without hardware: an empty module list leaves nothing to load, and
// releasing keep-awake answers the state that follows, false.
TEST(NativeCommandsThroughTheBridge, TheMainWindowListsTokensAndReleasesKeepAwake) {
  Bridge bridge;
  auto tokens = bridge.call(R"({"key":"k","cmd":"pkcs11_discover","args":{"modulePaths":[]}})");
  ASSERT_TRUE(tokens.has_value()) << tokens.error();
  EXPECT_EQ(tokens->dump(), "[]");
  auto awake = bridge.call(R"({"key":"k","cmd":"set_keep_awake","args":{"enable":false}})");
  ASSERT_TRUE(awake.has_value()) << awake.error();
  EXPECT_EQ(awake->dump(), "false");
}

// The message has no args at all. The handler's own wording in the error proves that the call
// passed the grant check first.
TEST(NativeCommandsThroughTheBridge, MissingArgumentsAreNamedByTheHandler) {
  Bridge bridge;
  auto answer = bridge.call(R"({"key":"k","cmd":"set_keep_awake"})");
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error(), "command set_keep_awake missing required key enable");
}

// Each pair changes one thing only: a foreign window with a local page, then the main window with
// a foreign page. Either one alone must be enough for a refusal.
TEST(NativeCommandsThroughTheBridge, AnotherWindowOrOriginIsRefusedBeforeTheHandlerRuns) {
  Bridge bridge;
  const char* message = R"({"key":"k","cmd":"set_keep_awake","args":{"enable":true}})";
  for (auto [window, page] :
       {std::pair{"other", "http://localhost:1430/admin"}, std::pair{"main", "https://pagina-straina.example/admin"}}) {
    SCOPED_TRACE(page);
    auto answer = bridge.call(message, window, page);
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error(), "Command set_keep_awake not allowed by ACL");
  }
  // The alarm is used here because a handler that ran would leave a trace: the empty worker list
  // shows that it did not, which the error text alone could not prove.
  auto alarm = bridge.call(R"({"key":"k","cmd":"set_alarm_active","args":{"active":true}})", "other");
  ASSERT_FALSE(alarm.has_value());
  EXPECT_EQ(alarm.error(), "Command set_alarm_active not allowed by ACL");
  EXPECT_TRUE(bridge.workers.empty());
}

// A secret the test never holds as such: only its bytes XOR a mask, and the mask.
struct MaskedSecret {
  // Both have the same length, and character i of the secret is masked[i] ^ mask[i].
  std::vector<unsigned char> masked, mask;

  static MaskedSecret alphanumeric(std::size_t length) {
    static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    MaskedSecret secret;
    for (std::size_t i = 0; i < length; ++i) {
      const auto mask = static_cast<unsigned char>(random() | 0x80);  // never equal to a character of it
      secret.mask.push_back(mask);
      // The alphabet is plain ASCII, below 0x80, so the masked byte keeps the mask's high bit too:
      // 'A' (0x41) with mask 0x93 gives 0xD2. Neither vector can therefore match the secret during
      // a search.
      secret.masked.push_back(static_cast<unsigned char>(kAlphabet[random() % kAlphabet.size()]) ^ mask);
    }
    return secret;
  }
  // Adds one byte at a time, so no second clear copy is built. The caller has to reserve enough
  // room first, since a growing string would leave its old buffer behind with part of the secret.
  void append_to(std::string& text) const {
    for (std::size_t i = 0; i < masked.size(); ++i) text += static_cast<char>(masked[i] ^ mask[i]);
  }

  // How often any `run` consecutive bytes of the secret are found in the
  // writable memory of this process (the allocator overwrites the start of a
  // freed block, so a leftover copy may survive only in part).
  std::size_t pieces_in_memory(std::size_t run = 8) const {
    std::ifstream maps("/proc/self/maps");
    const int memory = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (memory < 0) {
      ADD_FAILURE() << "cannot read /proc/self/mem";
      return 0;
    }
    std::size_t found = 0;
    std::vector<unsigned char> chunk;
    for (std::string line; std::getline(maps, line);) {
      unsigned long start = 0, end = 0;
      char perms[5] = {};
      // At most four characters are read, for instance "rw-p", which with the terminator fill
      // perms exactly.
      if (std::sscanf(line.c_str(), "%lx-%lx %4s", &start, &end, perms) != 3) continue;
      if (perms[0] != 'r' || perms[1] != 'w' || line.find("[vvar") != std::string::npos) continue;
      // This buffer is writable memory too, so one copy may be counted more than once. The count
      // is only good for telling zero from at least one.
      chunk.resize(end - start);
      const auto read = ::pread(memory, chunk.data(), chunk.size(), static_cast<off_t>(start));
      // A mapping that cannot be read is skipped, and after a short read only the bytes that
      // arrived are searched.
      if (read <= 0) continue;
      const std::size_t n = static_cast<std::size_t>(read);
      for (std::size_t i = 0; i + run <= n; ++i) {
        // Memory is unmasked byte by byte and compared with the masked form, so the search never
        // assembles the secret. With 24 characters and a run of 8 there are 17 starting points, so
        // one whole copy gives 17 hits, one for each address where a run begins.
        for (std::size_t from = 0; from + run <= masked.size(); ++from) {
          std::size_t j = 0;
          while (j < run && (chunk[i + j] ^ mask[from + j]) == masked[from + j]) ++j;
          if (j == run) {
            ++found;
            break;
          }
        }
      }
    }
    ::close(memory);
    return found;
  }
};

TEST(NativeCommandsThroughTheBridge, NoCopyOfTheSigningPinOutlivesTheCall) {
  const auto pin = MaskedSecret::alphanumeric(24);
  {
    // The search sees a copy where there is one.
    std::string planted;
    // Room for all 24 characters up front keeps them in a single buffer, the one wiped below.
    planted.reserve(64);
    pin.append_to(planted);
    ASSERT_GE(pin.pieces_in_memory(), 1u);
    shell::wipe_text(planted);
  }
  // A clean start matters: anything left over from the planted copy would otherwise be blamed on
  // the router.
  ASSERT_EQ(pin.pieces_in_memory(), 0u);

  Bridge bridge;
  // The PIN last and first: the parser's last and earlier tokens.
  const std::string module = LOM_FAKE_MODULE;
  for (bool pin_last : {true, false}) {
    SCOPED_TRACE(pin_last ? "PIN last" : "PIN first");
    std::string text;
    text.reserve(512);
    text += R"({"key":"k","cmd":"pkcs11_sign","args":{)";
    // The comma operators run the three appends from left to right under the one condition. The
    // PIN goes straight into text and never through a temporary string.
    if (!pin_last) text += R"("pin":")", pin.append_to(text), text += R"(",)";
    text += R"("modulePath":")" + module + R"(","slotId":7,"dataB64":"aGVsbG8=")";
    if (pin_last) text += R"(,"pin":")", pin.append_to(text), text += '"';
    text += "}}";
    std::optional<CommandResult> answer;
    bridge.router->receive(text, "k", "main", "http://localhost:1430/contracte/42/",
                           [&](CommandResult result) { answer = std::move(result); }, nullptr, nullptr);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->has_value()) << answer->error();
    // The message text is still alive here and the test has not wiped it, so receive must have
    // cleared the caller's buffer as well as its own copies.
    EXPECT_EQ(pin.pieces_in_memory(), 0u);
  }
  // A signing call that the grants refuse leaves nothing either.
  std::string refused;
  refused.reserve(256);
  // The key in the message differs from the "k" passed to receive, while window and page are the
  // same as in the accepted calls.
  refused += R"({"key":"forged","cmd":"pkcs11_sign","args":{"modulePath":"x","slotId":7,"dataB64":"","pin":")";
  pin.append_to(refused);
  refused += R"("}})";
  std::optional<CommandResult> answer;
  bridge.router->receive(refused, "k", "main", "http://localhost:1430/contracte/42/",
                         [&](CommandResult result) { answer = std::move(result); }, nullptr, nullptr);
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->has_value());
  EXPECT_EQ(pin.pieces_in_memory(), 0u);
}

}  // namespace
}  // namespace lom
