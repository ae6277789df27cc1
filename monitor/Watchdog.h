#pragma once
// The watchdog's one job: when the client ends while its engine runs, end the engine and
// put back the user's proxy settings that the session saved in its journal.
#include <string>

namespace monitor {

enum WatchdogExit : int {
  WATCHDOG_DONE = 0,          // the session was closed (by the client or here)
  WATCHDOG_BAD_ARGUMENTS = 1, // no two process ids
  WATCHDOG_NOT_ITS_SESSION = 1,  // the journal does not name these processes, or one is gone
  WATCHDOG_RESTORE_FAILED = 2,   // the settings could not be written back
};

// commandLine: the whole command line; journalPath: the session journal beside the work folder.
int runWatchdog(const std::wstring& commandLine, const std::wstring& journalPath);

}  // namespace monitor
