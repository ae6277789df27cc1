#pragma once
// The high-speed mode: starts the engine with the line's command line, waits for it to
// listen, points the system proxy at the PAC script, starts the watchdog, and watches the
// engine until it ends, reports its error, or the client's stop word arrives.
#include <windows.h>

namespace connection {

// The thread of START_ENGINE; its argument is the core::WorkerJob of the command, which
// it ends. Command.text is the line's id; Command.flags the acceleration mode
// (core/portable/AccelMode.h: ACCEL_ALL "all.pac", ACCEL_PART "part.pac"). Every run
// ends with EVENT_DISCONNECTED to the reply window; one that starts after the client
// began to close sends nothing.
DWORD WINAPI EngineThread(LPVOID command);

}  // namespace connection
