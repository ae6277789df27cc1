/*
 * Runs the UI message loop and carries the first exception raised in a window callback out to
 * messageLoop's caller.
 */
#include "windowkit/MessageLoop.h"

namespace windowkit {

namespace {

std::exception_ptr& pendingException() {
  static std::exception_ptr error;
  return error;
}

}  // namespace

int messageLoop() {
  // Raises an exception stored during window creation before the loop starts.
  rethrowCallbackException();
  MSG msg = {};
  for (;;) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    // Ends on WM_QUIT (0) and also on a GetMessage error (-1).
    if (got == 0 || got == -1) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  rethrowCallbackException();
  return static_cast<int>(msg.wParam);
}

void storeCallbackException(std::exception_ptr error) {
  if (!pendingException()) pendingException() = error;
  PostQuitMessage(0);
}

void rethrowCallbackException() {
  std::exception_ptr error = pendingException();
  // Cleared before rethrowing, so a later loop does not raise it again.
  pendingException() = nullptr;
  if (error) std::rethrow_exception(error);
}

}  // namespace windowkit
