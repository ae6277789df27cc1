#pragma once
// Engines that outlived their client or thread, and the watchdog's start.
#include <windows.h>

#include <string>

#include "base/HandleOwner.h"

namespace connection {

extern const wchar_t ENGINE_PROGRAM_NAME[];   // "DrelkEngine.exe"
extern const wchar_t MONITOR_PROGRAM_NAME[];  // "DrelkMonitor.exe"

// Ends every running process whose image file is named like the engine (ignoring case);
// processes that cannot be opened are skipped.
void endStaleEngines();

// Starts the watchdog of the work folder with " CLIENT_PID ENGINE_PID" as its whole
// command line, hidden, without inherited handles; none when it cannot be started.
base::UniqueHandle startMonitor(const std::wstring& workDir, DWORD enginePid);

}  // namespace connection
