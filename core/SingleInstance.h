#pragma once
// The single-instance rule: a mutex and a window property of the same name mark the
// running client, and a second start brings that window to the front.
#include <windows.h>

namespace core {

extern const wchar_t INSTANCE_MARKER[];

// EnumWindows callback: for the window carrying the INSTANCE_MARKER property, shows it,
// makes it the foreground window, sets *(BOOL*)found when given and stops; otherwise
// goes on.
BOOL CALLBACK activateRunningInstance(HWND window, LPARAM found);

}  // namespace core
