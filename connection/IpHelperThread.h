#pragma once
// SET_ROUTING: hands the command to the connection manager's DrelkIP control
// (connection/HelperControl.h), which on the first SET_ROUTING of a run (and on the next
// one after a start that failed or a DrelkIP that ended) makes the shared objects and
// starts DrelkIP elevated, and on every one writes the command and sets the event; then
// replies. DrelkIP answers nothing.
#include <windows.h>

#include <cstdint>

namespace connection {

// Reply statuses.
constexpr int32_t HELPER_COMMAND_WRITTEN = 0;
constexpr int32_t HELPER_NOT_STARTED = 1;  // then the command is still written

// The thread of SET_ROUTING; its argument is the heap copy of the command, which it
// ends. The high 16 bits of Command.flags are the helper command (1 apply, 0 restore),
// the low 16 bits the route mode.
DWORD WINAPI IpHelperThread(LPVOID command);

}  // namespace connection
