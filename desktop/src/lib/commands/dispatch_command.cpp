/*
 * Matches a call's command name to the function that does the work and sends the outcome back
 * through the call itself. Each branch of `run` pairs a body with readers for its arguments, so a
 * payload that cannot be read becomes a command error before any work starts. The alarm branches
 * first need the shared AlarmState from the call. For a signing call the PIN is wiped from the
 * payload after `run` and before the reply.
 */
#include "commands/dispatch_command.hpp"

#include <sodium.h>

#include <string_view>

#include "alarm_state.hpp"
#include "commands/command_arguments.hpp"
#include "keep_awake.hpp"
#include "pkcs11/pkcs11_commands.hpp"

namespace lom {
namespace {

// Runs `body` once every argument has been read; the first reading failure
// rejects the call and the body never runs.
template <class... Read>
CommandResult with_arguments(auto body, Read... read) {
  std::string failure;
  bool failed = false;
  auto take = [&](auto&& reader) {
    using Value = typename std::remove_cvref_t<decltype(reader())>::value_type;
    // Once a reader has failed the later ones are not called, so `failure` keeps the first error.
    if (failed) return std::optional<Value>{};
    auto value = reader();
    if (!value) {
      failed = true;
      failure = std::move(value.error());
      return std::optional<Value>{};
    }
    return std::optional<Value>{std::move(*value)};
  };
  // Braced initialisation evaluates the readers left to right.
  std::tuple<std::optional<typename std::remove_cvref_t<decltype(read())>::value_type>...> values{take(read)...};
  if (failed) return command_error(std::move(failure));
  // Every optional holds a value here, as a single empty one would have set `failed`.
  return std::apply([&](auto&... v) { return body(std::move(*v)...); }, values);
}

CommandResult alarm_command(const lom::shell::NativeCall& call, auto body, auto read) {
  // The managed state comes first in the reading order.
  std::shared_ptr<AlarmState> state = call.managed ? call.managed->get<AlarmState>() : nullptr;
  // A missing state is reported even when the argument is unreadable too, since the reader has not
  // run yet.
  if (!state) return command_error("state not managed for field `state` on command `" + call.command + "`");
  return with_arguments([&](bool value) { return body(*state, value); }, read);
}

CommandResult run(const lom::shell::NativeCall& call, bool& known) {
  const std::string_view name = call.command;
  const CommandArguments args(name, call.payload);
  known = true;
  if (name == "pkcs11_sign") {
    return with_arguments(
        [](std::string module_path, std::uint64_t slot_id, SecretArgument pin, std::string data_b64) -> CommandResult {
          auto signed_data = pkcs11_sign(module_path, slot_id, std::move(pin.text()), data_b64);
          if (!signed_data) return command_error(std::move(signed_data.error()));
          return to_json(*signed_data);
        },
        [&] { return args.string("modulePath"); }, [&] { return args.u64("slotId"); },
        [&] { return args.secret_string("pin"); }, [&] { return args.string("dataB64"); });
  }
  if (name == "pkcs11_discover") {
    return with_arguments(
        [](std::vector<std::string> module_paths) -> CommandResult {
          auto answer = nlohmann::ordered_json::array();
          for (const auto& entry : pkcs11_discover(module_paths)) answer.push_back(to_json(entry));
          return answer;
        },
        [&] { return args.strings("modulePaths"); });
  }
  if (name == "set_keep_awake") {
    return with_arguments([](bool enable) { return set_keep_awake(enable); }, [&] { return args.boolean("enable"); });
  }
  if (name == "set_order_alarm") {
    return alarm_command(call, set_order_alarm, [&] { return args.boolean("playing"); });
  }
  if (name == "set_alarm_active") {
    return alarm_command(call, set_alarm_active, [&] { return args.boolean("active"); });
  }
  // Reached only when no name matched; the null result is then dropped by `dispatch_command`.
  known = false;
  return nullptr;
}

// The PIN of a signing call must not outlive the call in the arguments the
// shell handed over.
void wipe_pin(lom::shell::NativeCall& call) {
  // A payload of another kind, or one without a string `pin`, is left as it is.
  auto* args = std::get_if<nlohmann::json>(&call.payload);
  if (!args || !args->is_object()) return;
  auto pin = args->find("pin");
  if (pin == args->end() || !pin->is_string()) return;
  auto& text = pin->get_ref<std::string&>();
  // Zeroed before `clear`, which only resets the length and would leave the characters in the
  // buffer. Unlike a plain memset, sodium_memzero is not optimised away.
  sodium_memzero(text.data(), text.size());
  text.clear();
}

}  // namespace

bool dispatch_command(lom::shell::NativeCall& call) {
  bool known = false;
  CommandResult result = run(call, known);
  // Done whatever `run` returned, so a call rejected for a bad `slotId` loses its PIN as well.
  if (call.command == "pkcs11_sign") wipe_pin(call);
  // No reply has been sent at this point, so the call is still open for the caller.
  if (!known) return false;
  call.reply(std::move(result));
  return true;
}

}  // namespace lom
