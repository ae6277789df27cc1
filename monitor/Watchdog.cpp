#include "monitor/Watchdog.h"

#include <windows.h>

#include "connection/FileProxyStore.h"
#include "connection/ProcessStamp.h"
#include "connection/ProxySession.h"
#include "logkit/LogKit.h"
#include "monitor/portable/MonitorArgs.h"

namespace monitor {

namespace {

// The engine ends with this code when the watchdog ends it.
constexpr UINT ENGINE_EXIT_CODE = 0xFFFFFFFF;
// How often the wait for the client looks whether the session is still open.
constexpr DWORD SESSION_CHECK_MS = 60000;

}  // namespace

int runWatchdog(const std::wstring& commandLine, const std::wstring& journalPath) {
  MonitorArgs args;
  if (!parseMonitorArgs(commandLine, args)) return WATCHDOG_BAD_ARGUMENTS;
  // The journal names the processes with their start times: an id alone may since have
  // been given to another process.
  connection::ProxyJournal journal;
  if (connection::readProxyJournal(journalPath, journal) != connection::JournalRead::OK ||
      journal.client.pid != args.clientPid || journal.engine.pid != args.enginePid) {
    LOGKIT_INFO("Session journal does not name these processes!");
    return WATCHDOG_NOT_ITS_SESSION;
  }
  base::UniqueHandle engine = connection::openStampedProcess(journal.engine, PROCESS_TERMINATE);
  if (!engine) {
    LOGKIT_INFO("OpenSSProcess Failed! %lu", GetLastError());
    return WATCHDOG_NOT_ITS_SESSION;
  }
  // A client that ended before the watchdog came to look left its engine all the same.
  base::UniqueHandle client = connection::openStampedProcess(journal.client, SYNCHRONIZE);
  if (!client) {
    const DWORD error = GetLastError();
    LOGKIT_INFO("OpenMainProcess Failed! %lu", error);
    if (error == ERROR_ACCESS_DENIED) return WATCHDOG_NOT_ITS_SESSION;  // there, but not ours to watch
  } else {
    while (WaitForSingleObject(client.get(), SESSION_CHECK_MS) == WAIT_TIMEOUT) {
      // The client closed the session itself (and could not end this watchdog).
      connection::ProxyJournal now;
      if (connection::readProxyJournal(journalPath, now) == connection::JournalRead::ABSENT ||
          !(now.engine == journal.engine))
        return WATCHDOG_DONE;
    }
  }
  TerminateProcess(engine.get(), ENGINE_EXIT_CODE);
  // The journal may belong to a newer session by now: only this session's is restored.
  connection::ProxyJournal now;
  if (connection::readProxyJournal(journalPath, now) != connection::JournalRead::OK ||
      !(now.engine == journal.engine))
    return WATCHDOG_DONE;
  connection::JournalStores stores(journalPath);
  const connection::RestoreResult result = connection::restoreFromJournal(stores.of(now.store), journalPath);
  return result == connection::RestoreResult::FAILED ? WATCHDOG_RESTORE_FAILED : WATCHDOG_DONE;
}

}  // namespace monitor
