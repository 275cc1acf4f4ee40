/*
 * Answers the check mode by writing the version as one line, and turns a short write or failed
 * flush into exit code 1.
 */
#include "self_check.hpp"

#include <cstdio>
#include <string>

namespace lom::updater {

std::optional<int> answer_self_check(int argc, const char* const* argv, std::string_view version) {
  if (argc != 2 || argv[1] != kSelfCheckArgument) return std::nullopt;
  std::string line(version);
  line.push_back('\n');
  const bool said = std::fwrite(line.data(), 1, line.size(), stdout) == line.size() && std::fflush(stdout) == 0;
  return said ? 0 : 1;
}

}  // namespace lom::updater
