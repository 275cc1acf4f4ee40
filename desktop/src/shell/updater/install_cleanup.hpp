#pragma once
// Linux install: emptying the working folders an install leaves, at its end or, cut off, at
// the next start.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "file_content.hpp"
#include "working_folder.hpp"

namespace lom::updater::linux_install {

// Where an entry of a working folder belongs, and whether the install put it there.
struct Verdict {
  bool ours = false;
  fs::path home;  // below the program's folder, for what is not ours
};
using Judge = std::function<Verdict(const fs::path& relative, const std::optional<Content>& content)>;

// Empties a working folder: what the install put there goes, anything else is moved back
// into the program's folder (under a name of its own when its place is taken) and said so.
// What cannot be moved back stays in the folder, renamed to be seen. Answers whether the
// folder is gone.
bool clear_working_folder(const fs::path& folder, const fs::path& program_dir, const std::string& program,
                          const Judge& judge);

// A working folder beside the program's (a folder unpacked for the exchange, or the old folder
// after it): what the install was writing and the marker's files go, the rest is the user's.
Judge sibling_judge(const Marker& marker, const std::string& program);

// Folders left beside the program by an install that was cut off (a crash, a kill, a power
// loss), only those the user's own and marked as this program's, whatever their name; and
// the marker a cut-off exchange left in the program's folder.
void clear_stale_siblings(const fs::path& program_dir, const std::string& program);

// A folder of the user's own that an install cut off as it marked it: removed when it holds
// nothing but that marker being written. Answers whether it was.
bool remove_folder_being_marked(const fs::path& folder, const fs::path& program_dir, const std::string& program);

}  // namespace lom::updater::linux_install
