#pragma once
// Programs started hidden through the shell, with the verb that asks the user to elevate
// when the program must run as an administrator and the caller does not.
#include <windows.h>

#include <string>

#include "base/HandleOwner.h"

namespace base {

bool runsAsAdministrator();
// "open" when this process already runs as an administrator, else "runas".
inline const wchar_t* elevationVerb(bool administrator) { return administrator ? L"open" : L"runas"; }

// Starts the program hidden through the shell with the verb and its arguments; the
// process handle, or an empty one when it could not be started (also when the user
// declined to elevate it).
UniqueHandle startHiddenThroughShell(const wchar_t* verb, const std::wstring& program,
                                     const std::wstring& arguments);

}  // namespace base
