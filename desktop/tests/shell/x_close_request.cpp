/*
 * Builds the close message by hand and sends it straight to the window; the XSync then waits until
 * the server has processed everything sent so far.
 */
#include "x_close_request.hpp"

namespace lom::test {

bool send_close_request(Display* x, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(x, window, False, NoEventMask, &event) != 0;
  XSync(x, False);
  return sent;
}

}  // namespace lom::test
