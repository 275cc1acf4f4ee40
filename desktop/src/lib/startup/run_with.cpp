/*
 * Registers services, state and handlers with a builder, builds the context on its own thread,
 * then joins the two into an application whose loop gives the process its exit code. Services that
 * need the context are registered as factories, since no context exists yet at that point.
 */
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "alarm_state.hpp"
#include "app_context.hpp"
#include "commands/dispatch_command.hpp"
#include "context_thread.hpp"
#include "fatal_error.hpp"
#include "setup_app.hpp"
#include "shell/services/notification_service.hpp"
#include "shell/services/opener_service.hpp"
#include "shell/services/process_service.hpp"
#include "shell/shell.hpp"
#include "shell/updater/updater_service.hpp"
#include "startup.hpp"

namespace lom {

void run_with(const StartupOptions& options) {
  using namespace lom::shell;
  Builder builder = Builder::with_defaults();
  builder.service(ServiceFactory([](const AppContext& context) {
    return make_opener_service(context, OpenerOptions{.intercept_links = true});
  }));
  builder.service(ServiceFactory([](const AppContext& context) { return make_notification_service(context); }));
  builder.service(make_process_service());
  builder.manage(std::make_shared<AlarmState>());
  builder.command_handler(dispatch_command);
  builder.service(ServiceFactory([](const AppContext& context) { return make_updater_service(context); }));
  const std::uint16_t port = options.port;
  // The port is captured by value, so the step does not depend on options whenever it runs.
  builder.setup([port](App& app) {
    if (auto failed = setup_app(port, app)) fatal_error("Failed to setup app: " + *failed);
  });

  // Both closure values are plain copies; assets is dereferenced on the context thread, so it may
  // be null only when fail_context is set.
  const AssetTable* assets = options.assets;
  const bool fail_context = options.fail_context;
  AppContext context = build_context_on_thread([assets, fail_context] {
    if (fail_context) throw std::runtime_error("context creation failed on request");
    return context_thread_body(*assets);
  });

  auto application = std::move(builder).build(std::move(context));
  if (!application) fatal_error("error while running the application: " + application.error());
  auto code = (*application)->run();
  if (!code) fatal_error("error while running the application: " + code.error());
  // _Exit need not flush stdio buffers, so text still waiting in them could be lost without these
  // calls.
  std::fflush(stdout);
  std::fflush(stderr);
  // The local server and any alarm worker are detached: they end with the process.
  std::_Exit(*code);
}

}  // namespace lom
