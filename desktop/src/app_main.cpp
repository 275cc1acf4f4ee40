// The process's entry: after the run time's own start-up, the program's start-up.
#include "generated_context.hpp"
#include "shell/updater/self_check.hpp"
#include "startup.hpp"

namespace lom {

void app_main() { run(); }

}  // namespace lom

int main(int argc, char** argv) {
  // An update starting this program to see that it loads here: answered before anything starts.
  if (auto code = lom::updater::answer_self_check(argc, argv, lom::generated::configuration().version)) return *code;
  lom::app_main();
}
