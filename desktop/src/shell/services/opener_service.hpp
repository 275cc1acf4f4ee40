#pragma once
// The "opener" service: a URL to the system's default handler (within the
// opener's URL scope) and an item shown in the file manager. With link
// interception on, its script sends qualifying link clicks there too.
#include <memory>
#include <string_view>

#include "../shell.hpp"

namespace lom::shell {

struct OpenerOptions {
  bool intercept_links = false;
};

// The page script of link interception.
std::string_view link_interception_script();

std::unique_ptr<Service> make_opener_service(const AppContext& context, OpenerOptions options);

}  // namespace lom::shell
