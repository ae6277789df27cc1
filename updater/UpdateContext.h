#pragma once
// What one update works with: its bounds, the file and process calls it makes (tests
// give their own, e.g. a write that finds the disk full), where it reports progress, and
// the user's cancel. Its steps go to the program's log (logkit).
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "updater/portable/UpdateProgress.h"

namespace updater {

// A client program is a few MiB; the cap keeps a hostile reply from exhausting the
// 32-bit process, which holds the package and the program in memory at once.
constexpr uint32_t PACKAGE_MAX_BYTES = 32u * 1024 * 1024;
constexpr uint32_t PROGRAM_MAX_BYTES = 48u * 1024 * 1024;
constexpr int32_t DOWNLOAD_CONNECT_TIMEOUT_MS = 15000;
// The whole download, however slowly the bytes come.
constexpr int32_t DOWNLOAD_TOTAL_TIMEOUT_MS = 10 * 60 * 1000;
// The client closes right after starting the updater; its shut-down waits up to 25 s
// for its own threads before the process ends and lets go of its program file.
constexpr DWORD CLIENT_RELEASE_WAIT_MS = 60000;
// Tries of a rename once the client is gone (a virus scanner may still hold the file).
constexpr int RENAME_TRIES = 10;
constexpr DWORD RETRY_PAUSE_MS = 500;

struct UpdateLimits {
  uint32_t packageMaxBytes = PACKAGE_MAX_BYTES;
  uint32_t programMaxBytes = PROGRAM_MAX_BYTES;
  int32_t connectTimeoutMs = DOWNLOAD_CONNECT_TIMEOUT_MS;
  int32_t downloadTimeoutMs = DOWNLOAD_TOTAL_TIMEOUT_MS;
  DWORD clientReleaseWaitMs = CLIENT_RELEASE_WAIT_MS;
  int renameTries = RENAME_TRIES;
  DWORD retryPauseMs = RETRY_PAUSE_MS;
};

// Writes a whole file; 0 or the system's error code.
using WriteFileCall = std::function<DWORD(const std::wstring& path, std::string_view bytes)>;
// Starts a program with a parameter text; 0 or the system's error code.
using StartProgramCall =
    std::function<DWORD(const std::wstring& program, const std::wstring& parameters)>;
using ProgressCall = std::function<void(ProgressPercents)>;

// Empty calls take the process's own: base::writeWholeFileFlushed and startProgramByShell.
struct UpdateContext {
  UpdateLimits limits;
  WriteFileCall writeFile;
  StartProgramCall startProgram;
  ProgressCall progress;                      // may stay empty
  const std::atomic<bool>* cancel = nullptr;  // set by the user's close; may stay null
};

}  // namespace updater
