#include "base/MessageWait.h"

namespace base {

DWORD waitHandlingSentMessages(HANDLE object, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    // Handles every message already sent to this thread's windows (also those that came
    // before the wait began, which MsgWaitForMultipleObjects would not report as new);
    // removes nothing posted.
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    DWORD elapsed = GetTickCount() - start;
    if (elapsed >= timeoutMs) return WaitForSingleObject(object, 0);
    DWORD r = MsgWaitForMultipleObjects(1, &object, FALSE, timeoutMs - elapsed, QS_SENDMESSAGE);
    if (r != WAIT_OBJECT_0 + 1) return r;
  }
}

}  // namespace base
