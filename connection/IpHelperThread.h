#pragma once
// The client's side of DrelkIP: on the first SET_ROUTING of a run (and on the next one
// after a start that failed or a DrelkIP that ended) it makes the shared objects and
// starts DrelkIP elevated; on every SET_ROUTING it writes the command into the section as
// one 32-bit value and sets the event. DrelkIP answers nothing.
#include <windows.h>

#include <cstdint>

namespace connection {

// The route list DrelkIP reads at every APPLY of route mode 2, below the work folder. Its
// path is passed whatever the route mode of the command that starts DrelkIP, so a later
// connection of route mode 2 gets its routes too.
constexpr wchar_t ROUTE_LIST_FILE[] = L"route\\zhongguo.txt";

// Reply statuses.
constexpr int32_t HELPER_COMMAND_WRITTEN = 0;
constexpr int32_t HELPER_NOT_STARTED = 1;  // then the command is still written

// The thread of SET_ROUTING; its argument is the heap copy of the command, which it
// ends. The high 16 bits of Command.flags are the helper command (1 apply, 0 restore),
// the low 16 bits the route mode.
DWORD WINAPI IpHelperThread(LPVOID command);

}  // namespace connection
