#pragma once
// A close request to a top-level window, as a window manager sends it when the
// user presses the window's close button: WM_PROTOCOLS / WM_DELETE_WINDOW.
#include <X11/Xlib.h>

namespace lom::test {

// Sends the request and flushes it; false when it could not be sent.
bool send_close_request(Display* x, Window window);

}  // namespace lom::test
