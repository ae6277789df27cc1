#pragma once
// The crash dump: a minidump "dump.dmp" in the work folder (the current folder before
// the work folder is set) for an exception that nothing handles, after which the
// system's own handling follows.
#include <windows.h>

namespace core {

// Installs both ways a crash ends the process: the unhandled-exception filter for
// system exceptions, and the C++ terminate handler for an exception that leaves a
// thread or the message loop uncaught (it never reaches the filter).
void installCrashDumpHandlers();

// The unhandled-exception filter: writes the dump, then returns EXCEPTION_CONTINUE_SEARCH.
LONG WINAPI writeCrashDump(EXCEPTION_POINTERS* exceptionPointers);

}  // namespace core
