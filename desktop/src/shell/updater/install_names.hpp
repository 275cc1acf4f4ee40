#pragma once
// Linux install: the names the install gives its own files and working folders.
#include <cstddef>
#include <string>
#include <string_view>

namespace lom::updater::linux_install {

// Beside the program's folder: ".NAME.update-XXXXXX" (a folder unpacked for the exchange,
// or the old folder after it) and an older version's ".NAME.old-XXXXXX".
inline constexpr std::string_view kUpdateTag = "update", kOldTag = "old";
inline constexpr std::size_t kTagSuffixLength = 6;  // mkdtemp's XXXXXX

inline bool is_sibling_of(const std::string& sibling, const std::string& program_name, std::string_view tag) {
  return sibling.starts_with("." + program_name + "." + std::string(tag) + "-");
}

// The file-by-file install's working folder, inside the program's folder: the new files
// ("new"), the old ones kept until all new ones are in ("old"), and the plan.
inline std::string transaction_prefix(const std::string& program) { return "." + program + ".update-"; }
inline constexpr const char* kNewTree = "new";
inline constexpr const char* kOldTree = "old";
inline constexpr const char* kPlanFile = "plan.json";
inline constexpr const char* kDonePlanFile = "done.json";  // the plan once all is in: what is left to clear
inline constexpr const char* kCopyingFile = "copying";     // an old entry's copy while it is made

// The file that marks a working folder as this program's, at its top.
inline std::string marker_name(const std::string& program) { return "." + program + ".update-folder"; }

// The program's record, in its folder, of the entries its last install put there.
inline std::string record_name(const std::string& program) { return "." + program + ".files"; }

// Names of the program's folder the install keeps for itself.
inline bool is_install_name(const std::string& top, const std::string& program) {
  return top == record_name(program) || top.starts_with(transaction_prefix(program));
}

}  // namespace lom::updater::linux_install
