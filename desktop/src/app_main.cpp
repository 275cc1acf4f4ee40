// The process's entry: after the run time's own start-up, the program's start-up.
#include "startup.hpp"

namespace lom {

void app_main() { run(); }

}  // namespace lom

int main() { lom::app_main(); }
