#pragma once
// The client that started DrelkIP. DrelkIP watches it beside the client's liveness mutex:
// another program of the user can open or make a mutex of that name and hold it, and must
// not keep DrelkIP serving, its changes in place, after the client has gone.
#include <windows.h>

#include "base/HandleOwner.h"

namespace iphelper {

// The client program's file name, as the updater also knows it.
constexpr wchar_t CLIENT_PROGRAM_NAME[] = L"DrelkVpn.exe";

// The process that started this one, opened to be waited for, when it runs the client
// program and was started before this one (so its id was not taken over by another).
// Empty when it is not the client or cannot be told: then the mutex alone counts.
base::UniqueHandle openStartingClient();

}  // namespace iphelper
