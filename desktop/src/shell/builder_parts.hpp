#pragma once
// What the builder collects before the context exists; the platform backend
// turns it into the running application.
#include <memory>
#include <vector>

#include "shell.hpp"

namespace lom::shell {

struct Builder::Parts {
  std::vector<std::unique_ptr<Service>> services;
  std::vector<ServiceFactory> factories;  // made in registration order once the context exists
  std::vector<bool> order;                // true: next factory, false: next service
  ManagedStates managed;
  CommandHandler handler;
  SetupStep setup;
};

// The services in registration order, the factories' made over the context
// (which must outlive them: the application's own copy).
std::expected<std::vector<std::unique_ptr<Service>>, std::string> make_services(Builder::Parts& parts,
                                                                                const AppContext& context);

// The backend of this platform (GTK + WebKitGTK here, WebView2 on Windows).
std::expected<std::unique_ptr<Application>, std::string> make_platform_application(AppContext context,
                                                                                   Builder::Parts parts);

}  // namespace lom::shell
