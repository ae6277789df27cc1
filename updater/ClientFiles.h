#pragma once
// The client's program file while it is replaced: waiting until the closing client lets
// go of it, and renames into place that a scanner's brief hold does not defeat.
#include <windows.h>

#include <string>

#include "updater/UpdateContext.h"

namespace updater {

// A running program's file cannot be opened for writing by anyone else; the updater
// looks this often whether the client has ended.
constexpr DWORD RELEASE_POLL_MS = 100;

enum class Release { FREE, HELD, MISSING, CANCELLED };

// Waits up to limits.clientReleaseWaitMs until path opens for writing with no sharing.
// lastError receives the error of the last try.
Release waitForRelease(const std::wstring& path, const UpdateContext& context, DWORD& lastError);

// Renames from over to (same folder), up to limits.renameTries times with
// limits.retryPauseMs between; 0 or the last error.
DWORD renameIntoPlace(const std::wstring& from, const std::wstring& to, const UpdateLimits& limits);

// Starts the program through the shell with the verb "open", shown normally, with no
// error dialog of the shell's own; 0 or the system's error code.
DWORD startProgramByShell(const std::wstring& program, const std::wstring& parameters);

}  // namespace updater
