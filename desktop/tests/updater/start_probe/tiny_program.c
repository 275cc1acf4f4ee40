/* A program that starts and ends well, and answers the update's check as the program does:
   built static, and static position-independent. */
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
  if (argc == 2 && strcmp(argv[1], "--self-check") == 0) puts(LOM_TEST_PACKAGE_VERSION);
  return 0;
}
