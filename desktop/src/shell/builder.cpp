/*
 * Collects services, handlers and a setup step, then passes them on with the context to make the
 * application. Ready services and factories wait in separate lists, while a list of flags records
 * the order in which the two kinds were registered. Building moves the collected parts out, so a
 * builder can be used for one application only.
 */
#include "builder_parts.hpp"

#include "app_context.hpp"
#include "services/app_service.hpp"
#include "services/path_service.hpp"

namespace lom::shell {

// These members are defined where Parts is a complete type, which destroying a unique_ptr to it
// requires.
Builder::Builder() : parts_(std::make_unique<Parts>()) {}
Builder::Builder(Builder&&) noexcept = default;
Builder& Builder::operator=(Builder&&) noexcept = default;
Builder::~Builder() = default;

Builder Builder::with_defaults() {
  // The core services every page may reach; the event service belongs to the
  // backend, which delivers the events.
  Builder builder;
  builder.service(ServiceFactory([](const AppContext& context) { return make_app_service(context); }));
  builder.service(ServiceFactory([](const AppContext& context) { return make_path_service(context); }));
  return builder;
}

Builder& Builder::service(std::unique_ptr<Service> service) {
  parts_->services.push_back(std::move(service));
  parts_->order.push_back(false);
  return *this;
}

Builder& Builder::service(ServiceFactory factory) {
  parts_->factories.push_back(std::move(factory));
  parts_->order.push_back(true);
  return *this;
}

Builder& Builder::command_handler(CommandHandler handler) {
  parts_->handler = std::move(handler);
  return *this;
}

Builder& Builder::setup(SetupStep step) {
  parts_->setup = std::move(step);
  return *this;
}

ManagedStates& Builder::managed() { return parts_->managed; }

// Ready services are moved out of parts, so a second call on the same parts would find null
// pointers and fail.
std::expected<std::vector<std::unique_ptr<Service>>, std::string> make_services(Builder::Parts& parts,
                                                                                const AppContext& context) {
  std::vector<std::unique_ptr<Service>> services;
  std::size_t next_service = 0, next_factory = 0;
  // Each flag picks the list to take from next: true, true, false, true uses factories 0 and 1,
  // ready service 0, then factory 2.
  for (bool from_factory : parts.order) {
    std::unique_ptr<Service> made =
        from_factory ? parts.factories[next_factory++](context) : std::move(parts.services[next_service++]);
    if (!made) return std::unexpected("a service could not be made");
    services.push_back(std::move(made));
  }
  return services;
}

std::expected<std::unique_ptr<Application>, std::string> Builder::build(AppContext context) && {
  // Without a handler every native command counts as unhandled, which the router answers with "not
  // found".
  if (!parts_->handler) parts_->handler = [](NativeCall&) { return false; };
  return make_platform_application(std::move(context), std::move(*parts_));
}

}  // namespace lom::shell
