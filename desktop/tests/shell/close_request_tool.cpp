// lom-close-request WINDOW: asks the window (its X id, decimal or 0x hex) on
// $DISPLAY to close, as its close button would. For the window tests in e2e/,
// which run without a window manager.
#include <cstdio>
#include <cstdlib>

#include "x_close_request.hpp"

int main(int argc, char** argv) {
  char* end = nullptr;
  const unsigned long window = argc == 2 ? std::strtoul(argv[1], &end, 0) : 0;
  if (window == 0 || *end != '\0') {
    std::fprintf(stderr, "usage: lom-close-request WINDOW-ID\n");
    return 2;
  }
  Display* x = XOpenDisplay(nullptr);
  if (!x) {
    std::fprintf(stderr, "lom-close-request: cannot open the display\n");
    return 1;
  }
  const bool sent = lom::test::send_close_request(x, window);
  XCloseDisplay(x);
  return sent ? 0 : 1;
}
