// Starts as the program does, then says which file runs and with which arguments.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "package_installer.hpp"
#include "self_check.hpp"

int main(int argc, char** argv) {
  if (auto code = lom::updater::answer_self_check(argc, argv, LOM_TEST_PACKAGE_VERSION)) return *code;
  lom::updater::settle_program_folder_at_start();
  std::error_code ec;
  std::printf("%s", std::filesystem::read_symlink("/proc/self/exe", ec).c_str());
  for (int i = 1; i < argc; ++i) std::printf(" %s", argv[i]);
  std::printf("\n");
  return 0;
}
