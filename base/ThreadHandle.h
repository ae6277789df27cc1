#pragma once
// The program's one way to start a thread, and a real handle of the calling thread for
// others to wait for its end (GetCurrentThread's pseudo handle names whoever uses it).
#include "base/HandleOwner.h"

namespace base {

// Starts procedure(argument) on a new thread with the default stack. The handle is the
// caller's to wait for; empty when the thread could not start (GetLastError says why),
// and the argument then still belongs to the caller.
UniqueHandle startThread(LPTHREAD_START_ROUTINE procedure, void* argument);
// The same for a thread nobody waits for; false when it could not start.
bool startDetachedThread(LPTHREAD_START_ROUTINE procedure, void* argument);

// Empty when it cannot be made, which only happens when the process is out of handles.
UniqueHandle ownThreadHandle();

}  // namespace base
