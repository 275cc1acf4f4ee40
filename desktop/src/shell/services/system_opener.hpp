#pragma once
// The system's side of the URL opener: the default handler of a URL's scheme
// and the file manager. One implementation per platform.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lom::shell {

// Hands the URL to the system's default handler; an error text on failure.
std::optional<std::string> open_with_system_handler(const std::string& url);

// Shows the items selected in the file manager (or opens their folder).
std::optional<std::string> reveal_in_file_manager(const std::vector<std::filesystem::path>& items);

}  // namespace lom::shell
