#include "fatal_error.hpp"

#include <cstdio>
#include <cstdlib>

namespace lom {

void fatal_error(std::string_view message) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  // Other threads (the local server) may still run: end without running destructors under them.
  std::_Exit(FATAL_EXIT_CODE);
}

}  // namespace lom
