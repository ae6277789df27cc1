#pragma once
// The UI thread's message loop, and the hand-over of an exception raised inside a window
// callback: C++ exceptions must not unwind through the system's window-procedure frames,
// so the kit catches them there, ends the loop and raises them again from messageLoop().
#include <windows.h>

#include <exception>

namespace windowkit {

// Runs until WM_QUIT and returns its exit code; raises again an exception that a window
// callback raised while the loop (or window creation) ran.
int messageLoop();

// Keeps the first exception of a window callback and asks the loop to end.
void storeCallbackException(std::exception_ptr error);
// Raises the kept exception, if any, and forgets it.
void rethrowCallbackException();

}  // namespace windowkit
