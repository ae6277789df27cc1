#pragma once
// The unhandled-exception filter that leaves a minidump "dump.dmp" in the work folder
// (the current folder before the work folder is set), then lets the system's own
// handling follow.
#include <windows.h>

namespace core {

LONG WINAPI writeCrashDump(EXCEPTION_POINTERS* exceptionPointers);

}  // namespace core
