#pragma once
// The top-level windows of a process a test started, found by what they must have.
#include <windows.h>

namespace support {

// What the window must have; a null member matches anything.
struct WindowQuery {
  DWORD pid;
  const wchar_t* className = nullptr;
  const wchar_t* title = nullptr;
  const wchar_t* property = nullptr;
  bool shown = false;  // only a visible window: it has been fully set up
};

// The first window that matches now, or null.
HWND findWindow(const WindowQuery& query);
// The first window that matches; waits up to boundMs for one. Null when none came.
HWND waitForWindow(const WindowQuery& query, DWORD boundMs);

}  // namespace support
