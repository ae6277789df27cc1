#pragma once
// Waiting on the UI thread for another thread without deadlocking it: that thread may be
// inside SendMessageW to one of this thread's windows, which only returns once this
// thread handles the message. Sent messages are handled while waiting; posted ones
// stay queued.
#include <windows.h>

namespace base {

// WAIT_OBJECT_0 when the object was signalled, WAIT_TIMEOUT after timeoutMs, or
// WAIT_FAILED.
DWORD waitHandlingSentMessages(HANDLE object, DWORD timeoutMs);

}  // namespace base
