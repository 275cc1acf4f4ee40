/*
 * Serves the updater commands by running each on its own detached thread and replying from there.
 * A check stores the update it found and hands out a number for it; download turns that number
 * into stored package bytes with a number of their own, and install looks both up again. These
 * tables live in one state object shared by the service and its workers, under a short-held mutex,
 * while a second mutex lets installs run one after another.
 */
#include "settings_updater_service.hpp"

#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace lom::updater {
namespace {

using Json = nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

// What the service keeps between calls: found updates and downloaded packages, by handle.
struct UpdaterState {
  // Filled in by the service's constructor before a worker can exist and only read afterwards, so
  // it is used without the lock.
  UpdaterSettings settings;
  // Guards the counter and the three maps. It is held for a table access only, not during a
  // download or an install.
  std::mutex mutex;
  // One counter serves both tables, so an update and a package do not share a number.
  std::uint32_t next_rid = 1;
  std::map<std::uint32_t, std::shared_ptr<const AvailableUpdate>> updates;
  // A stored package stays in memory until an install of it succeeds.
  std::map<std::uint32_t, std::shared_ptr<const Bytes>> packages;
  std::map<std::uint32_t, std::uint32_t> package_of_update;  // update rid -> its last download
  std::mutex install_mutex;  // one install at a time

  template <class T>
  std::uint32_t keep(std::map<std::uint32_t, std::shared_ptr<const T>>& table, T value) {
    std::lock_guard lock(mutex);
    auto rid = next_rid++;
    table[rid] = std::make_shared<const T>(std::move(value));
    return rid;
  }
  // The caller gets shared ownership, so the value stays alive after the lock is released, even if
  // forget_package erases the entry meanwhile.
  template <class T>
  std::shared_ptr<const T> find(std::map<std::uint32_t, std::shared_ptr<const T>>& table, std::uint32_t rid) {
    std::lock_guard lock(mutex);
    auto it = table.find(rid);
    return it == table.end() ? nullptr : it->second;
  }
  // A second download of the same update replaces the link; the earlier package can still be
  // installed by its own handle.
  void note_download(std::uint32_t update_rid, std::uint32_t bytes_rid) {
    std::lock_guard lock(mutex);
    package_of_update[update_rid] = bytes_rid;
  }
  std::optional<std::uint32_t> download_of(std::uint32_t update_rid) {
    std::lock_guard lock(mutex);
    auto it = package_of_update.find(update_rid);
    if (it == package_of_update.end()) return std::nullopt;
    return it->second;
  }
  void forget_package(std::uint32_t rid) {
    std::lock_guard lock(mutex);
    packages.erase(rid);
    // The links to the package must go with it, or an install by update handle would find a number
    // that leads nowhere instead of reporting that nothing is downloaded.
    std::erase_if(package_of_update, [rid](const auto& entry) { return entry.second == rid; });
  }
};

std::expected<std::uint32_t, std::string> rid_arg(const shell::ServiceCall& call, const char* key) {
  if (!call.args.is_object() || !call.args.contains(key)) {
    return std::unexpected("command " + call.command + " missing required key " + key);
  }
  const auto& value = call.args[key];
  // The range is checked in 64 bits before narrowing: 4294967295 passes, while 4294967296 is
  // refused instead of wrapping to 0.
  if (!value.is_number_integer() || value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > UINT32_MAX) {
    return std::unexpected("invalid args `" + std::string(key) + "` for command `" + call.command +
                           "`: expected a resource id");
  }
  return value.get<std::uint32_t>();
}

// The channel value is not examined, only passed back to the send function with each event.
std::expected<Json, std::string> channel_arg(const shell::ServiceCall& call) {
  if (!call.args.is_object() || !call.args.contains("onEvent")) {
    return std::unexpected("command " + call.command + " missing required key onEvent");
  }
  return call.args["onEvent"];
}

nlohmann::ordered_json update_record(std::uint32_t rid, const AvailableUpdate& update) {
  nlohmann::ordered_json record;
  record["rid"] = rid;
  record["currentVersion"] = update.current_version;
  record["version"] = update.version;
  if (update.date) record["date"] = *update.date;
  if (update.notes) {
    // "body" is the name the shell's updater script reads; "notes" the manifest's own.
    record["body"] = *update.notes;
    record["notes"] = *update.notes;
  }
  record["rawJson"] = update.raw;
  return record;
}

// The callbacks hold their own copies of the send function and the channel. Without a send
// function they stay empty and the download runs without reporting.
DownloadEvents channel_events(const shell::ChannelSend& send, Json channel) {
  if (!send) return {};
  return DownloadEvents{
      [send, channel](std::optional<std::uint64_t> length) {
        // An unknown length is sent as null, so the key is present either way.
        send(channel, Json{{"event", "Started"}, {"data", {{"contentLength", length ? Json(*length) : Json(nullptr)}}}});
      },
      [send, channel](std::size_t chunk) {
        send(channel, Json{{"event", "Progress"}, {"data", {{"chunkLength", chunk}}}});
      },
      [send, channel] { send(channel, Json{{"event", "Finished"}}); },
  };
}

class UpdaterService final : public shell::Service {
 public:
  explicit UpdaterService(UpdaterSettings settings) : state_(std::make_shared<UpdaterState>()) {
    state_->settings = std::move(settings);
  }

  std::string name() const override { return "updater"; }

  bool handle(shell::ServiceCall& call) override {
    const auto& command = call.command;
    if (command != "check" && command != "download" && command != "install" && command != "download_and_install") {
      return false;
    }
    // The network and the install must not hold up the window: answer from a worker.
    shell::ServiceCall work;
    // The worker can outlive this call, so it gets copies of what it needs and no reference to
    // `call`.
    work.command = command;
    work.args = call.args;
    work.reply = call.reply;
    work.send = call.send;
    try {
      // Capturing the shared state keeps the tables and settings alive if the service is destroyed
      // while the detached thread still runs. Exceptions are turned into an error reply inside the
      // thread, because one that left it would end the program.
      std::thread([state = state_, work = std::move(work)]() mutable {
        CommandResult result;
        try {
          result = run(*state, work);
        } catch (const std::exception& e) {
          result = command_error(std::string("the updater failed: ") + e.what());
        }
        if (work.reply) work.reply(std::move(result));
      }).detach();
    } catch (const std::system_error& e) {
      // `work` may already have been moved from at this point, so the reply goes through the
      // original call.
      if (call.reply) call.reply(command_error(std::string("the updater could not start: ") + e.what()));
    }
    // True also when the thread could not start, since the command was recognised and its error
    // already answered.
    return true;
  }

 private:
  static CommandResult run(UpdaterState& state, const shell::ServiceCall& call) {
    if (call.command == "check") return check(state);
    if (call.command == "install") return install(state, call);
    // handle lets only four commands through, so what remains here is one of the two downloads.
    return download(state, call, call.command == "download_and_install");
  }

  static CommandResult check(UpdaterState& state) {
    auto found = check_for_update(state.settings);
    if (!found) return command_error(found.error());
    // The outer value is success, the inner one is empty: no newer version is answered with null,
    // not with an error.
    if (!*found) return nlohmann::ordered_json(nullptr);
    auto update = std::move(**found);
    auto rid = state.keep(state.updates, update);
    return update_record(rid, update);
  }

  static CommandResult download(UpdaterState& state, const shell::ServiceCall& call, bool then_install) {
    auto channel = channel_arg(call);
    if (!channel) return command_error(channel.error());
    auto rid = rid_arg(call, "rid");
    if (!rid) return command_error(rid.error());
    auto update = state.find(state.updates, *rid);
    if (!update) return command_error("the update handle " + std::to_string(*rid) + " is not known");

    auto bytes = download_update(*update, state.settings, channel_events(call.send, *channel));
    if (!bytes) return command_error(bytes.error());
    // The bytes have passed signature verification in download_update. Only a plain download
    // stores them; download_and_install uses them directly and gives out no package handle.
    if (!then_install) {
      auto bytes_rid = state.keep(state.packages, std::move(*bytes));
      state.note_download(*rid, bytes_rid);
      return nlohmann::ordered_json(bytes_rid);
    }

    // Taken after the download, so a slow transfer does not hold up another install.
    std::lock_guard lock(state.install_mutex);
    if (auto installed = install_update(*bytes, *update, state.settings); !installed) {
      return command_error(installed.error());
    }
    return nlohmann::ordered_json(nullptr);
  }

  // {updateRid, bytesRid}, or {rid} alone (the shell's script): the update's last download.
  static CommandResult install(UpdaterState& state, const shell::ServiceCall& call) {
    // Arguments that are not an object also take this path, and rid_arg then reports the missing
    // `rid`.
    const bool by_update = !call.args.is_object() || !call.args.contains("bytesRid");
    auto update_rid = rid_arg(call, by_update ? "rid" : "updateRid");
    if (!update_rid) return command_error(update_rid.error());
    auto update = state.find(state.updates, *update_rid);
    if (!update) {
      return command_error("the update handle " + std::to_string(*update_rid) + " is not known");
    }
    std::expected<std::uint32_t, std::string> bytes_rid;
    if (by_update) {
      auto downloaded = state.download_of(*update_rid);
      if (!downloaded) return command_error("the update " + std::to_string(*update_rid) + " has not been downloaded");
      bytes_rid = *downloaded;
    } else {
      bytes_rid = rid_arg(call, "bytesRid");
      if (!bytes_rid) return command_error(bytes_rid.error());
    }
    auto bytes = state.find(state.packages, *bytes_rid);
    if (!bytes) return command_error("the downloaded update " + std::to_string(*bytes_rid) + " is not known");

    std::lock_guard lock(state.install_mutex);
    if (auto installed = install_update(*bytes, *update, state.settings); !installed) {
      return command_error(installed.error());
    }
    // Done only after success: a failed install leaves the package in place, so it can be tried
    // again without another download.
    state.forget_package(*bytes_rid);
    return nlohmann::ordered_json(nullptr);
  }

  std::shared_ptr<UpdaterState> state_;
};

}  // namespace

std::unique_ptr<shell::Service> make_updater_service(UpdaterSettings settings) {
  return std::make_unique<UpdaterService>(std::move(settings));
}

}  // namespace lom::updater
