#pragma once
// A document the page opens (a PDF or an image it fetched): saved in the
// user's downloads folder under its own name, then handed to the system's
// viewer. Plain rules, no toolkit.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lom::shell {

// The file name a page's object URL carries after "#" (percent-encoded), as a
// plain name inside one folder: no separators, no leading dots, no control
// characters; nullopt when nothing usable is left.
std::optional<std::string> opened_document_name(std::string_view fragment);

// Whether a file of this name is one the system's viewer may be given: a PDF
// or a raster image by its extension, never a program, a script or markup.
bool viewer_may_open(std::string_view name);

// `name` in `folder`, or "stem (2).ext", "stem (3).ext"… when it is taken.
std::filesystem::path free_path_in(const std::filesystem::path& folder, const std::string& name);

}  // namespace lom::shell
