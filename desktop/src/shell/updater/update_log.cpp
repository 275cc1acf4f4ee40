#include "update_log.hpp"

#include <cstdio>
#include <string>

namespace lom::updater {

void log_update(std::string_view line) {
  // One write per line, so lines of two threads do not interleave.
  std::string text = "updater: ";
  text.append(line);
  text.push_back('\n');
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace lom::updater
