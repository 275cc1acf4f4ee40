#pragma once
// Where the main window's top-level navigations may go: the window shows only
// pages of the origins this process serves. Links to the rest of the web, mail
// and phone go to the system's handler; anything else is refused, a file of the
// page's own (blob:, data:, filesystem:) too. Frames are not this policy's
// concern (they get no grants; a preview frames a blob).
#include <string>
#include <string_view>
#include <vector>

namespace lom::shell {

enum class TopLevelNavigation {
  stay,            // shown in the window
  system_handler,  // not shown; handed to the system's handler (within the opener's scope)
  refused,         // not shown, not handed on
};

// `own_origins`: "scheme://host[:port]" of every origin the window may show.
TopLevelNavigation top_level_navigation(std::string_view url, const std::vector<std::string>& own_origins);

// "scheme://host[:port]" of an absolute URL with a host, the port only when not
// the scheme's default; empty for any other text.
std::string origin_of(std::string_view url);

}  // namespace lom::shell
