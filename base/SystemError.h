#pragma once
// The system's text for an error code, for failures that carry context into the log.
// Callers take GetLastError() first, before any other call can overwrite it.
#include <windows.h>

#include <string>

namespace base {

// "<code>: <system text>" (the text without its line break), or "<code>" alone when the
// system has no text for it. messages: a module whose own texts come first (WinINet's
// errors are in wininet.dll, not in the system's table).
std::wstring systemErrorText(DWORD code, HMODULE messages = nullptr);

}  // namespace base
